#include "tests/flightgear/FgListener.h"

#include "geo/GreatCircle.h"
#include "tests/flightgear/EventWait.h"
#include "tests/flightgear/FgGeometry.h"

#include <QFile>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace tessarin::flightgear {
namespace {

using namespace std::chrono_literals;

// The recorder, written as FlightGear's own Nasal is: a timer of every frame
// and listeners on the tower's altitude (the last of a move's three sets)
// and on the field of view. Every line carries /sim/time/elapsed-sec, which
// FlightGear sets once at the start of a frame: whatever carries the same
// time was drawn in the same frame, in the order of the lines. Lines:
//   V <view-number of "Tower View"> <its default field of view>
//   F <frame> <elapsed-sec> <aircraft lat lon alt-ft agl-ft> <north east fps>
//     <eye lat lon elev-ft> <tower lat lon alt-ft> <fov> <view-number>
//   S <elapsed-sec> <tower lat lon alt-ft> <ground under it, m>
//   Z <elapsed-sec> <fov>
constexpr const char* kRecorder = R"NASAL(
var key = "tessarinCheck_@TAG@";
if (contains(globals, key)) globals[key].stop();
var path = getprop("/sim/fg-home") ~ "/Export/tessarin-check-@TAG@.log";
var f = io.open(path, "w");
io.close(f);
var out = [];
var frame = 0;
var n = func(p, fmt) { var v = getprop(p); return v == nil ? "nil" : sprintf(fmt, v); };
var views = props.globals.getNode("/sim").getChildren("view");
for (var i = 0; i < size(views); i += 1) {
    if (views[i].getValue("name") == "Tower View")
        append(out, sprintf("V %d %s\n", i,
            n(views[i].getPath() ~ "/config/default-field-of-view-deg", "%.6f")));
}
var now = func { return n("/sim/time/elapsed-sec", "%.4f"); };
var tower = func {
    return n("/sim/tower/latitude-deg", "%.9f") ~ " " ~ n("/sim/tower/longitude-deg", "%.9f") ~
        " " ~ n("/sim/tower/altitude-ft", "%.4f");
};
var tick = func {
    frame += 1;
    append(out, "F " ~ frame ~ " " ~ now() ~ " " ~
        n("/position/latitude-deg", "%.9f") ~ " " ~ n("/position/longitude-deg", "%.9f") ~ " " ~
        n("/position/altitude-ft", "%.3f") ~ " " ~ n("/position/altitude-agl-ft", "%.3f") ~ " " ~
        n("/velocities/speed-north-fps", "%.3f") ~ " " ~ n("/velocities/speed-east-fps", "%.3f") ~
        " " ~ n("/sim/current-view/viewer-lat-deg", "%.9f") ~ " " ~
        n("/sim/current-view/viewer-lon-deg", "%.9f") ~ " " ~
        n("/sim/current-view/viewer-elev-ft", "%.3f") ~ " " ~ tower() ~ " " ~
        n("/sim/current-view/field-of-view", "%.6f") ~ " " ~
        n("/sim/current-view/view-number", "%d") ~ "\n");
    var f = io.open(path, "a");
    foreach (var line; out) io.write(f, line);
    io.close(f);
    out = [];
};
var timer = maketimer(0, tick);
var heardTower = setlistener("/sim/tower/altitude-ft", func {
    var lat = getprop("/sim/tower/latitude-deg");
    var lon = getprop("/sim/tower/longitude-deg");
    var g = (lat == nil or lon == nil) ? nil : geodinfo(lat, lon);
    append(out, "S " ~ now() ~ " " ~ tower() ~ " " ~
        (g == nil or g[0] == nil ? "nil" : sprintf("%.4f", g[0])) ~ "\n");
}, 0, 1);
var heardFov = setlistener("/sim/current-view/field-of-view", func {
    append(out, "Z " ~ now() ~ " " ~ n("/sim/current-view/field-of-view", "%.6f") ~ "\n");
}, 0, 1);
var stopped = 0;
globals[key] = { stop: func {
    if (stopped) return;
    stopped = 1;
    timer.stop();
    removelistener(heardTower);
    removelistener(heardFov);
} };
timer.start();
)NASAL";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

double Metres(const SimPosition& a, const SimPosition& b) {
    return GreatCircleDistanceNm(a, b) * 1852.0;
}

} // namespace

double FgFrame::GroundMetresToEye() const {
    return Metres(aircraft, eye);
}

double FgFrame::EyeDistanceMetres() const {
    return std::hypot(GroundMetresToEye(), (aircraft.AltFeet - eye.AltFeet) * 0.3048);
}

double FgFrame::TrackDeg() const {
    if (std::hypot(northFps, eastFps) < 1.0)
        return std::nan("");
    return std::fmod(std::atan2(eastFps, northFps) * 180.0 / std::numbers::pi + 360.0, 360.0);
}

bool FgFrame::EyeAhead() const {
    const double track = TrackDeg();
    return !std::isnan(track) && AngleBetween(BearingDeg(aircraft, eye), track) < 90.0;
}

bool SameTower(const SimPosition& a, const SimPosition& b) {
    return std::fabs(a.LatDeg - b.LatDeg) < 1e-7 && std::fabs(a.LonDeg - b.LonDeg) < 1e-7 &&
           std::fabs(a.AltFeet - b.AltFeet) < 0.01;
}

std::ptrdiff_t FirstFrameAt(const std::vector<FgFrame>& frames, const SimPosition& tower,
                            std::size_t from) {
    for (std::size_t i = from; i < frames.size(); ++i)
        if (SameTower(frames[i].tower, tower))
            return static_cast<std::ptrdiff_t>(i);
    return -1;
}

std::ptrdiff_t FgListener::FirstFrameAt(const SimPosition& tower, std::size_t from) const {
    return flightgear::FirstFrameAt(frames_, tower, from);
}

FgListener::~FgListener() {
    Stop();
}

bool FgListener::Start(const std::string& tag, std::string& error) {
    tag_ = tag;
    const auto home = probe_.Get("/sim/fg-home", 60s);
    if (!home || home->empty()) {
        error = "FlightGear does not say where its home is";
        return false;
    }
    path_ = *home + "/Export/tessarin-check-" + tag + ".log";
    QFile::remove(QString::fromStdString(path_));
    probe_.RunNasal(Replace(kRecorder, "@TAG@", tag));
    running_ = true;
    const bool recording = WaitUntil(
        [&] {
            Read();
            return frames_.size() >= 2 && towerView_ >= 0;
        },
        120s);
    if (!recording)
        error = "the recorder wrote no frames to " + path_ +
                " (is FlightGear running with --allow-nasal-from-sockets?)";
    return recording;
}

void FgListener::Stop() {
    if (!running_)
        return;
    running_ = false;
    probe_.RunNasal("globals[\"tessarinCheck_" + tag_ + "\"].stop();");
    probe_.Frames(2, 60s);
    Read();
}

void FgListener::Read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return;
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    offset_ += chunk.size();
    partial_ += chunk;
    for (auto lf = partial_.find('\n'); lf != std::string::npos; lf = partial_.find('\n')) {
        TakeLine(partial_.substr(0, lf));
        partial_.erase(0, lf + 1);
    }
}

void FgListener::TakeLine(const std::string& line) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    std::vector<double> v;
    for (std::string word; in >> word;)
        v.push_back(Number(word));
    if (kind == "V" && v.size() == 2) {
        towerView_ = static_cast<int>(v[0]);
        towerDefaultFov_ = v[1];
    } else if (kind == "F" && v.size() == 16) {
        FgFrame f;
        f.frame = static_cast<std::int64_t>(v[0]);
        f.elapsedSec = v[1];
        f.aircraft = {v[2], v[3], v[4]};
        f.aglFt = v[5];
        f.northFps = v[6];
        f.eastFps = v[7];
        f.eye = {v[8], v[9], v[10]};
        f.tower = {v[11], v[12], v[13]};
        f.fovDeg = v[14];
        f.viewNumber = std::isnan(v[15]) ? -1 : static_cast<int>(v[15]);
        // The viewer's position is the one the frame before drew; the Tower
        // View's eye is the tower itself (no offsets), as this frame draws it.
        if (f.viewNumber == towerView_)
            f.eye = f.tower;
        frames_.push_back(f);
    } else if (kind == "S" && v.size() == 5) {
        const FgTowerSet set{v[0], {v[1], v[2], v[3]}, v[4]};
        sets_.push_back(set);
        // Set after this frame's tick: drawn in it all the same.
        if (!frames_.empty() && frames_.back().elapsedSec == set.elapsedSec) {
            frames_.back().tower = set.tower;
            if (frames_.back().viewNumber == towerView_)
                frames_.back().eye = set.tower;
        }
    } else if (kind == "Z" && v.size() == 2) {
        if (!frames_.empty() && frames_.back().elapsedSec == v[0])
            frames_.back().fovDeg = v[1];
    }
}

std::optional<NasalRuns> CountNasalRuns(const std::string& fgfsLog) {
    std::ifstream in(fgfsLog, std::ios::binary);
    if (!in)
        return std::nullopt;
    NasalRuns runs;
    const std::string command = "processing command = \"nasal";
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(command);
        if (at == std::string::npos)
            continue;
        const std::string rest = line.substr(at + command.size());
        if (rest.find(kCheckNasalEof) != std::string::npos)
            ++runs.byTheChecks;
        else
            ++runs.byOthers;
    }
    return runs;
}

std::optional<std::vector<double>> FgGroundMetres(FgProbe& probe,
                                                  const std::vector<SimPosition>& points) {
    std::string code = "var out = \"TESSARIN-CHECK-GROUND\";\nforeach (var p; [";
    char buf[80];
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s[%.9f,%.9f]", i ? "," : "", points[i].LatDeg,
                      points[i].LonDeg);
        code += buf;
    }
    code += "]) {\n    var g = geodinfo(p[0], p[1]);\n"
            "    out ~= (g == nil or g[0] == nil) ? \" nil\" : sprintf(\" %.4f\", g[0]);\n}\n"
            "return out ~ \"\\r\\n\";";
    probe.RunNasal(code);
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        const auto line = probe.NextReplyLine(
            std::chrono::duration_cast<FgProbe::Deadline>(end - std::chrono::steady_clock::now()));
        if (!line)
            return std::nullopt;
        if (line->rfind("TESSARIN-CHECK-GROUND", 0) != 0)
            continue;
        std::istringstream in(line->substr(21));
        std::vector<double> out;
        for (std::string word; in >> word;)
            out.push_back(Number(word));
        if (out.size() != points.size())
            return std::nullopt;
        return out;
    }
    return std::nullopt;
}

} // namespace tessarin::flightgear
