# Tessarin's link inside FlightGear.
#
# Tessarin writes requests into this add-on's own properties over the
# property server; the add-on answers them here. A request is numbers
# separated by commas and nothing else: it is read as numbers, checked, and
# never run. Anything that is not well formed is ignored and counted in
# addon-devel/rejected.
#
# FlightGear's add-on module keeps track of the listeners and the timer made
# here and removes them when the add-on is unloaded or reloaded
# (/addons/by-id/org.tessarin.Link/reload).
#
#   addon-devel/protocol         1 once the add-on runs; Tessarin looks for it
#   addon-devel/terrain/request  "ID,LAT,LON"  (degrees)
#   addon-devel/terrain/answer   "ID,METRES" above sea level, or "ID,none"
#                                where no scenery is loaded; written before
#                                the set of the request returns
#   addon-devel/zoom/request     "ID,DEG,SECONDS": the field of view of the
#                                current view moves there over SECONDS; DEG
#                                from MIN_FOV to MAX_FOV
#   addon-devel/rejected         requests ignored, a double: it counts
#                                exactly up to 2^53 and then stays there

var PROTOCOL = 1;
# Requests taken in one frame at most; a flood beyond it is ignored.
# Tessarin never has more terrain requests than this waiting at once.
var MAX_TERRAIN_PER_FRAME = 64;
var MAX_ZOOM_PER_FRAME = 4;
var MAX_ZOOM_SECONDS = 60;
var MAX_ID = 9007199254740991; # 2^53 - 1: every id up to it is exact
# FlightGear's own view controls keep a view within these (view.nas).
var MIN_FOV = 1;
var MAX_FOV = 120;
var FOV = "/sim/current-view/field-of-view";

var answerNode = nil;
var rejectedNode = nil;
var protocolNode = nil;
var terrainThisFrame = 0;
var zoomThisFrame = 0;

var reject = func {
    rejectedNode.setDoubleValue(rejectedNode.getValue() + 1);
}

# The request's text, or nil when the property holds no text at all.
var requestText = func(node) {
    var v = node.getValue();
    if (typeof(v) != "scalar")
        return nil;
    return "" ~ v;
}

# A finite number written with digits, a sign, a point and an exponent only;
# nil for anything else ("nan", "inf", words, code).
var number = func(text) {
    var n = size(text);
    if (n == 0 or n > 40)
        return nil;
    for (var i = 0; i < n; i += 1) {
        var c = text[i];
        if (!((c >= `0` and c <= `9`) or c == `-` or c == `+` or c == `.` or c == `e` or c == `E`))
            return nil;
    }
    var v = num(text);
    if (v == nil or v != v or v > 1e300 or v < -1e300)
        return nil;
    return v;
}

var magnitude = func(v) {
    return v < 0 ? -v : v;
}

var validId = func(id) {
    return id != nil and id >= 0 and id <= MAX_ID and id == int(id);
}

# The request's fields as numbers, or nil when it has not exactly `count`
# of them or one is not a number.
var fields = func(node, count) {
    var text = requestText(node);
    if (text == nil)
        return nil;
    var parts = split(",", text);
    if (size(parts) != count)
        return nil;
    var out = [];
    foreach (var p; parts) {
        var v = number(p);
        if (v == nil)
            return nil;
        append(out, v);
    }
    return out;
}


var onTerrainRequest = func(node) {
    terrainThisFrame += 1;
    if (terrainThisFrame > MAX_TERRAIN_PER_FRAME)
        return reject();
    var f = fields(node, 3);
    if (f == nil or !validId(f[0]) or magnitude(f[1]) > 90 or magnitude(f[2]) > 180)
        return reject();
    var g = geodinfo(f[1], f[2]);
    if (g == nil or g[0] == nil) {
        answerNode.setValue(sprintf("%.0f,none", f[0]));
    } else {
        answerNode.setValue(sprintf("%.0f,%.3f", f[0], g[0]));
    }
}

var onZoomRequest = func(node) {
    zoomThisFrame += 1;
    if (zoomThisFrame > MAX_ZOOM_PER_FRAME)
        return reject();
    var f = fields(node, 3);
    if (f == nil or !validId(f[0]) or f[1] < MIN_FOV or f[1] > MAX_FOV or f[2] < 0
        or f[2] > MAX_ZOOM_SECONDS)
        return reject();
    # FlightGear steps the property towards the target at every frame.
    interpolate(FOV, f[1], f[2]);
}

var main = func(addon) {
    var base = addon.node.getNode("addon-devel", 1);
    protocolNode = base.getNode("protocol", 1);
    # Kept over a reload: the count is FlightGear's run's.
    rejectedNode = base.initNode("rejected", 0, "DOUBLE");
    answerNode = base.getNode("terrain/answer", 1);
    answerNode.setValue("");
    var terrainRequest = base.getNode("terrain/request", 1);
    terrainRequest.setValue("");
    var zoomRequest = base.getNode("zoom/request", 1);
    zoomRequest.setValue("");

    # Every write counts, also one that repeats the last request.
    setlistener(terrainRequest, onTerrainRequest, 0, 1);
    setlistener(zoomRequest, onZoomRequest, 0, 1);

    # Runs once a frame, paused or not: the budget is per frame.
    var frameTimer = maketimer(0, func {
        terrainThisFrame = 0;
        zoomThisFrame = 0;
    });
    frameTimer.start();

    # Last, so that Tessarin finds the add-on only once it answers.
    protocolNode.setIntValue(PROTOCOL);
    logprint(LOG_INFO, "Tessarin link add-on " ~ addon.version.str() ~ " ready");
}

# Called by the add-on module once it has removed the listeners and stopped
# the timer: Tessarin no longer finds an add-on that answers.
var unload = func(module) {
    if (protocolNode != nil)
        protocolNode.setIntValue(0);
}
