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
#                                from MIN_FOV to MAX_FOV; ends a follow
#   addon-devel/zoom/follow      "ID,LENGTH_M,SHARE,MIN_DEG,MAX_DEG": from now
#                                on, at every frame, the field of view of the
#                                view shown is
#                                  clamp(2 atan(LENGTH_M / (2 d SHARE)),
#                                        MIN_DEG, MAX_DEG)
#                                degrees across, d the distance in metres
#                                from that view's eye to the aircraft; so the
#                                aircraft spans SHARE of the view's width.
#                                LENGTH_M in (0, 10000], SHARE in (0, 1000],
#                                MIN_FOV <= MIN_DEG <= MAX_DEG <= MAX_FOV.
#                                The eye of the view named
#                                "Tower View" is /sim/tower/*, set in the
#                                same frame as the tower moves; that of any
#                                other view geo.viewer_position(). A new
#                                follow replaces the last one.
#   addon-devel/zoom/stop        "ID": the follow with that ID ends, the field
#                                of view stays where it is; a stop of any
#                                other follow (one already replaced) does
#                                nothing
#   addon-devel/zoom/following   ID of the follow in force, 0 when none
#   addon-devel/rejected         requests ignored, a double: it counts
#                                exactly up to 2^53 and then stays there

var PROTOCOL = 1;
# Requests taken in one frame at most; a flood beyond it is ignored.
# Tessarin never has more terrain requests than this waiting at once.
var MAX_TERRAIN_PER_FRAME = 64;
var MAX_ZOOM_PER_FRAME = 4;
var MAX_ZOOM_SECONDS = 60;
var MAX_FOLLOW_LENGTH_M = 10000;
var MAX_FOLLOW_SHARE = 1000;
var MAX_ID = 9007199254740991; # 2^53 - 1: every id up to it is exact
# FlightGear's own view controls keep a view within these (view.nas).
var MIN_FOV = 1;
var MAX_FOV = 120;
var FOV = "/sim/current-view/field-of-view";
var TOWER_VIEW = "Tower View";

var answerNode = nil;
var rejectedNode = nil;
var protocolNode = nil;
var terrainThisFrame = 0;
var zoomThisFrame = 0;
var followingNode = nil;
# The follow in force: [id, length, share, min, max], or nil.
var follow = nil;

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
    # An explicit field of view (the one given back at the end) wins.
    endFollow();
    # FlightGear steps the property towards the target at every frame.
    interpolate(FOV, f[1], f[2]);
}

var endFollow = func {
    follow = nil;
    followingNode.setValue(0);
}

# The eye of the view shown and the aircraft, as this frame has them.
var eyeDistance = func {
    var eye = nil;
    if (getprop("/sim/current-view/name") == TOWER_VIEW) {
        eye = geo.Coord.new().set_latlon(getprop("/sim/tower/latitude-deg"),
                                         getprop("/sim/tower/longitude-deg"),
                                         getprop("/sim/tower/altitude-ft") * FT2M);
    } else {
        eye = geo.viewer_position();
    }
    return eye.direct_distance_to(geo.aircraft_position());
}

var followNow = func {
    if (follow == nil)
        return;
    var d = call(eyeDistance, [], nil, nil, var err = []);
    if (size(err) or d == nil or d != d)
        return;
    # At the eye itself: as wide as allowed.
    var deg = follow[4];
    if (d > 0)
        deg = 2 * math.atan2(follow[1], 2 * d * follow[2]) * R2D;
    deg = math.clamp(deg, follow[3], follow[4]);
    # Only a change is written: each write wakes FOV's listeners.
    if (magnitude(getprop(FOV) - deg) > 1e-6)
        setprop(FOV, deg);
}

var onFollowRequest = func(node) {
    zoomThisFrame += 1;
    if (zoomThisFrame > MAX_ZOOM_PER_FRAME)
        return reject();
    var f = fields(node, 5);
    if (f == nil or !validId(f[0]) or f[1] <= 0 or f[1] > MAX_FOLLOW_LENGTH_M
        or f[2] <= 0 or f[2] > MAX_FOLLOW_SHARE or f[3] < MIN_FOV or f[4] > MAX_FOV
        or f[3] > f[4])
        return reject();
    # A running interpolation of the field of view would fight the follow:
    # one of no time replaces it.
    interpolate(FOV, getprop(FOV), 0);
    follow = f;
    followingNode.setValue(f[0]);
    followNow();
}

var onStopRequest = func(node) {
    zoomThisFrame += 1;
    if (zoomThisFrame > MAX_ZOOM_PER_FRAME)
        return reject();
    var f = fields(node, 1);
    if (f == nil or !validId(f[0]))
        return reject();
    # A late stop, of a follow already replaced, leaves the new one alone.
    if (follow != nil and follow[0] == f[0])
        endFollow();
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
    var followRequest = base.getNode("zoom/follow", 1);
    followRequest.setValue("");
    var stopRequest = base.getNode("zoom/stop", 1);
    stopRequest.setValue("");
    followingNode = base.getNode("zoom/following", 1);
    followingNode.setValue(0);

    # Every write counts, also one that repeats the last request.
    setlistener(terrainRequest, onTerrainRequest, 0, 1);
    setlistener(zoomRequest, onZoomRequest, 0, 1);
    setlistener(followRequest, onFollowRequest, 0, 1);
    setlistener(stopRequest, onStopRequest, 0, 1);
    # A cut or a change of view is followed in the very write that makes it,
    # before the frame is drawn: the view selection resets the field of view.
    foreach (var p; ["/sim/tower/latitude-deg", "/sim/tower/longitude-deg",
                     "/sim/tower/altitude-ft", "/sim/current-view/view-number"])
        setlistener(p, func followNow(), 0, 0);

    # Runs once a frame, paused or not: the budget is per frame.
    var frameTimer = maketimer(0, func {
        terrainThisFrame = 0;
        zoomThisFrame = 0;
        followNow();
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
