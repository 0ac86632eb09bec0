// Orvane mode, driven as the main window drives it (the camera timer and the
// 3 s sampler), against the demo simulator served in this process, so that
// every step can be judged against where the aircraft really is: whether a
// lead move put the camera ahead of the aircraft, how close the aircraft came
// to the camera before the next move, whether the tower eye was ever set
// below the ground, how large the aircraft looks in the zoomed view, whether
// the field of view is given back at the end, and how often the terrain hid
// the aircraft. With --addon the demo plays Tessarin's FlightGear add-on,
// which also works the zoom out at every frame; then it tells whether each
// move was drawn before the next replaced it, whether a camera stood less
// than 2 m above the ground, and whether the zoom was ever wider than the
// tower view's default.
#include "camera/ClockRandom.h"
#include "camera/OrvaneSession.h"
#include "camera/Zoom.h"
#include "demosim/AddonService.h"
#include "demosim/LocalFrame.h"
#include "demosim/PropertyTree.h"
#include "demosim/PropsServer.h"
#include "demosim/SimWorld.h"
#include "sim/PropertyLink.h"
#include "sim/SimLinkConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

struct Step {
    OrvaneStepResult result;
    double loopTime = 0.0;
    bool ahead = false;
    bool landed = false;
    double closest = 0.0;
};

// Ground and height difference between the aircraft and the eye, metres.
double Slant(const demosim::AircraftView& a, const demosim::TowerEye& eye) {
    const demosim::LocalFrame frame(eye.position);
    const demosim::EastNorth d = frame.ToLocal(a.position);
    const double up = (a.altitudeFt - eye.altitudeFt) * demosim::kFeetToMetres;
    return std::sqrt(d.east * d.east + d.north * d.north + up * up);
}

// The aircraft still flies toward the eye: the eye lies within 90 degrees of
// its heading.
bool Ahead(const demosim::AircraftView& a, const demosim::TowerEye& eye) {
    const demosim::LocalFrame frame(a.position);
    const demosim::EastNorth d = frame.ToLocal(eye.position);
    double off = std::fabs(demosim::BearingDeg(d.east, d.north) - a.headingDeg);
    off = std::fmod(off, 360.0);
    if (off > 180.0)
        off = 360.0 - off;
    return off < 90.0;
}

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int frameMs = 0;
    bool nasal = false;
    double loops = 1;
    bool withAddon = false;
    // Seconds into the loop at which the mode goes on: 0 on the runway, later
    // with the aircraft in the air.
    double onAt = 0.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frame-ms") == 0 && i + 1 < argc)
            frameMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--allow-nasal-from-sockets") == 0)
            nasal = true;
        else if (std::strcmp(argv[i], "--loops") == 0 && i + 1 < argc)
            loops = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--addon") == 0)
            withAddon = true;
        else if (std::strcmp(argv[i], "--on-at") == 0 && i + 1 < argc)
            onAt = std::atof(argv[++i]);
    }

    demosim::PropertyTree tree;
    demosim::SimWorld world(tree);
    demosim::PropsServer server(tree, frameMs);
    if (nasal) {
        server.AllowNasal([&world](double lat, double lon) {
            return world.Ground().SceneryElevationM({lat, lon});
        });
    }
    server.OnCommandsDone([&world] { world.CheckTowerEye(); });
    // Tower moves set since the world's last frame: more than one, and all
    // but the last were never drawn.
    int movesThisFrame = 0;
    int replaced = 0;
    const demosim::PropNode* towerAlt = tree.Get("/sim/tower/altitude-ft");
    std::unique_ptr<demosim::AddonService> addon;
    if (withAddon) {
        addon = std::make_unique<demosim::AddonService>(tree, [&world](double lat, double lon) {
            return world.Ground().SceneryElevationM({lat, lon});
        });
        addon->FollowFrom([&world]() -> std::optional<demosim::AddonService::Eye> {
            if (!world.TowerViewShown())
                return std::nullopt;
            const demosim::TowerEye eye = world.Tower();
            return demosim::AddonService::Eye{eye.position.lat, eye.position.lon, eye.altitudeFt};
        });
    }
    server.OnClientSet([&](demosim::PropNode& node) {
        if (addon)
            addon->OnSet(node);
        if (&node == towerAlt)
            ++movesThisFrame;
    });
    // As FlightGear's cockpit view: wider than the tower view's default.
    tree.Get("/sim/current-view/field-of-view")->SetDouble(60.0);
    QString error;
    if (!server.Listen(0, &error)) {
        std::fprintf(stderr, "cannot listen: %s\n", error.toLocal8Bit().constData());
        return 1;
    }

    SimLinkConfig config;
    config.port = server.Port();
    PropertyLink link(config);
    link.start();

    // The settings Tessarin ships with.
    AppSettings settings;
    settings.VIEWINT = 14000;
    settings.VIEWCUTDIST = 0;
    settings.VIEWCUTALT = 0;
    settings.VIEWMINDIST = 100;
    settings.OFFSETDIST = 200;
    settings.LONGVIEWRATE = 2;
    settings.LONGVIEWINT = 30000;
    ClockRandom random;
    OrvaneSession session(link, link, random);
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] { session.Watch(settings); });
    watch.start();
    QTimer probeWait;
    probeWait.setSingleShot(true);
    QObject::connect(&probeWait, &QTimer::timeout, [&] { session.ProbeTimeUp(); });

    std::vector<Step> steps;
    const auto begin = [&](const OrvaneStepResult& r) {
        Step s;
        s.result = r;
        s.loopTime = world.LoopTime();
        steps.push_back(s);
    };
    session.SetPlacedListener([&](const OrvaneStepResult& r) { begin(r); });
    QTimer camera;
    QTimer sampler;
    sampler.setInterval(OrvaneSession::kSampleIntervalMs);
    const auto apply = [&](const OrvaneStepResult& r) {
        camera.start(std::max(r.NextIntervalMs, 1));
        if (r.AwaitingGround)
            probeWait.start(session.ProbeWaitMs(r));
        if (r.Moved && !r.AwaitingGround)
            begin(r);
    };
    QObject::connect(&camera, &QTimer::timeout, [&] {
        if (auto r = session.Tick(settings, {0, 0, 0}))
            apply(*r);
    });
    QObject::connect(&sampler, &QTimer::timeout, [&] { session.Sample(); });

    const double loopSeconds = world.Loop().DurationSec();
    std::printf("frame-ms %d, nasal %s, add-on %s, loop %.0f s\n", frameMs,
                nasal ? "allowed" : "refused", withAddon ? "yes" : "no", loopSeconds);
    std::fflush(stdout);

    // The world moves and the measurement looks, 25 times a second.
    QElapsedTimer clock;
    clock.start();
    double flown = 0.0;
    bool on = false;
    double eyeLat = 0, eyeLon = 0, eyeAlt = 0;
    // The apparent share of the view's width, twice a second, by view kind.
    const double wantShare = settings.ZOOMSHARE / 100.0;
    const double lengthM =
        ZoomLengthFeet(settings, link.AircraftLengthFeet()).value_or(0.0) * 0.3048;
    int shareSamples[2] = {0, 0};
    int shareWithin[2] = {0, 0};
    int shareAtLimit[2] = {0, 0};
    double fovBefore = 0.0;
    // The demo's tower view default, which the zoom never goes past.
    const double towerDefault = demosim::SimWorld::kDefaultFieldOfViewDeg;
    double widestSeen = 0.0;
    int lowCameras = 0;
    int eyeMoves = 0;
    int framesAtStart = 0, occludedAtStart = 0;
    bool ending = false;
    QTimer share;
    share.setInterval(500);
    QObject::connect(&share, &QTimer::timeout, [&] {
        if (!on || ending || steps.empty())
            return;
        const demosim::TowerEye eye = world.Tower();
        if (eye.autoPosition)
            return;
        const double fov = world.FieldOfViewDeg();
        const int kind = steps.back().result.LongView ? 1 : 0;
        const double widest = session.WidestFieldOfViewDeg().value_or(towerDefault);
        if (fov <= kNarrowestFieldOfViewDeg + 1e-6 || fov >= widest - 1e-6) {
            ++shareAtLimit[kind];
            return;
        }
        const double d = Slant(world.Aircraft(), eye);
        const double apparent = lengthM / (2.0 * d * std::tan(fov * 3.141592653589793 / 360.0));
        ++shareSamples[kind];
        if (apparent >= wantShare / 2 && apparent <= wantShare * 2)
            ++shareWithin[kind];
    });
    share.start();
    QTimer tick;
    tick.setInterval(40);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double dt = static_cast<double>(clock.restart()) / 1000.0;
        world.Step(dt);
        if (addon)
            addon->Step(dt);
        flown += dt;
        // This frame draws the last move; any before it in the same frame
        // was never seen.
        if (on && !ending && movesThisFrame > 1)
            replaced += movesThisFrame - 1;
        movesThisFrame = 0;
        if (on && !ending && !world.Tower().autoPosition)
            widestSeen = std::max(widestSeen, world.FieldOfViewDeg());
        // As a user switches on: once the link knows the simulator.
        if (!on && world.LoopTime() >= onAt && link.GetSimStatus() == kSimRunning &&
            link.FieldOfViewDeg() && link.TowerViewDefaultFieldOfViewDeg() &&
            link.addonFound().has_value() && (!withAddon || *link.addonFound())) {
            on = true;
            flown = 0.0;
            fovBefore = world.FieldOfViewDeg();
            framesAtStart = world.TowerFrames();
            occludedAtStart = world.TowerOccludedFrames();
            const auto out = session.Toggle(settings, {0, 0, 0});
            sampler.start();
            apply(out.FirstStep);
        }
        const demosim::AircraftView a = world.Aircraft();
        const demosim::TowerEye eye = world.Tower();
        const bool moved =
            eye.position.lat != eyeLat || eye.position.lon != eyeLon || eye.altitudeFt != eyeAlt;
        eyeLat = eye.position.lat;
        eyeLon = eye.position.lon;
        eyeAlt = eye.altitudeFt;
        if (steps.empty() || eye.autoPosition)
            return;
        Step& s = steps.back();
        const double slant = Slant(a, eye);
        if (moved && !ending) {
            ++eyeMoves;
            const double groundFt = world.Ground().ElevationFt(eye.position);
            if ((eye.altitudeFt - groundFt) * demosim::kFeetToMetres < 2.0 - 1e-6)
                ++lowCameras;
        }
        if (moved) {
            s.ahead = Ahead(a, eye);
            s.landed = true;
            s.closest = slant;
            std::printf("%5.0f s  %s view  v %.3f nm/3s%s  snapshot %.2f s old, carried %4.0f m  "
                        "lead %6.0f m%s  alt %6.0f ft (planned "
                        "%6.0f, ground %s)  %s  %5.0f m away  fov %.1f  %s\n",
                        s.loopTime, s.result.LongView ? "long  " : "normal", s.result.SpeedNmPer3s,
                        s.result.SpeedFromVelocity      ? " (own)"
                        : s.result.SpeedFromSampleTimes ? ""
                                                        : " (word)",
                        s.result.SnapshotAgeSeconds, s.result.CarriedMetres, s.result.LeadMetres,
                        s.result.ShortLead ? " short" : "      ", s.result.Camera.AltFeet,
                        s.result.PlannedAltFeet,
                        s.result.GroundFeet
                            ? std::to_string(std::lround(*s.result.GroundFeet)).c_str()
                            : "-",
                        s.ahead ? "ahead " : "BEHIND", slant, world.FieldOfViewDeg(),
                        s.result.Sightline.c_str());
            std::fflush(stdout);
        } else {
            s.closest = std::min(s.closest, slant);
        }
        if (flown >= loops * loopSeconds && !ending) {
            // The end as the button ends it; then a moment for the link's write.
            ending = true;
            session.Toggle(settings, {0, 0, 0});
            QTimer::singleShot(3000, [] { QCoreApplication::quit(); });
        }
    });
    tick.start();
    app.exec();

    if (!steps.empty())
        steps.pop_back(); // its interval has only begun
    std::vector<double> closest;
    int speedLeads = 0;
    int ahead = 0;
    for (const Step& s : steps) {
        if (s.result.LongView || s.result.TowerPriority)
            continue;
        closest.push_back(s.closest);
        if (!s.result.ShortLead) {
            ++speedLeads;
            ahead += s.ahead ? 1 : 0;
        }
    }
    // Every lead move of either kind, the first two after switching on
    // among them.
    int leads = 0, leadsAhead = 0, firstTwoAhead = 0, firstTwo = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.result.TowerPriority || s.result.ShortLead || !s.landed)
            continue;
        ++leads;
        leadsAhead += s.ahead ? 1 : 0;
        if (i < 2) {
            ++firstTwo;
            firstTwoAhead += s.ahead ? 1 : 0;
        }
    }
    std::printf("lead moves ahead when they landed: %d of %d (%.1f %%); first two: %d of %d\n",
                leadsAhead, leads, leads ? 100.0 * leadsAhead / leads : 0.0, firstTwoAhead,
                firstTwo);
    std::printf("steps %zu, normal %zu, speed leads %d, ahead %d (%.1f %%)\n", steps.size(),
                closest.size(), speedLeads, ahead, speedLeads ? 100.0 * ahead / speedLeads : 0.0);
    if (!closest.empty())
        std::printf("closest approach median %.0f m, 90th percentile %.0f m\n",
                    Quantile(closest, 0.5), Quantile(closest, 0.9));
    std::printf("tower eye set below the ground %d times\n", world.TowerBelowGroundCount());
    for (int kind = 0; kind < 2; ++kind)
        std::printf("%s views: apparent share within [s/2, 2s] in %d of %d samples (%.1f %%), "
                    "%d more at a limit of the field of view\n",
                    kind ? "long" : "normal", shareWithin[kind], shareSamples[kind],
                    shareSamples[kind] ? 100.0 * shareWithin[kind] / shareSamples[kind] : 0.0,
                    shareAtLimit[kind]);
    std::printf("field of view before %.4f (view shown), after the end %.4f (tower view's "
                "default %.4f)\n",
                fovBefore, world.FieldOfViewDeg(), towerDefault);
    std::printf("widest field of view while on %.4f; moves replaced before drawn %d; cameras "
                "below 2 m above the ground %d of %d\n",
                widestSeen, replaced, lowCameras, eyeMoves);
    const int frames = world.TowerFrames() - framesAtStart;
    const int occluded = world.TowerOccludedFrames() - occludedAtStart;
    std::printf("tower frames %d, occluded %d (%.2f %%)\n", frames, occluded,
                frames ? 100.0 * occluded / frames : 0.0);
    int raised = 0, other = 0, kept = 0, clear = 0, unchecked = 0;
    for (const Step& s : steps) {
        const std::string& t = s.result.Sightline;
        clear += t == "clear";
        other += t == "other side";
        kept += t == "kept";
        unchecked += t == "unchecked";
        raised += t.rfind("raised", 0) == 0;
    }
    const int checked = clear + other + raised + kept;
    std::printf("sightline: clear %d, other side %d, raised %d, kept %d, unchecked %d; checked "
                "%d of %d (%.1f %%)\n",
                clear, other, raised, kept, unchecked, checked, checked + unchecked,
                checked + unchecked ? 100.0 * checked / (checked + unchecked) : 0.0);
    return 0;
}
