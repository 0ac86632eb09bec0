// Orvane's zoom against a running FlightGear, started as scripts/try-flightgear
// starts it (TESSARIN_FG_CLIENT set to this program, run in the working
// folder that holds merrowe.ini): the main window runs the mode on its own
// timers while the ufo flies, and a second connection watches what
// FlightGear shows: how wide the ufo looks in the tower view, whether each
// camera stood ahead of it when it first showed, and whether the field of
// view comes back when the mode ends; first, that a zoom at once ends an
// eased one still on its way. Pictures of every placement, and of a normal
// and a long view to look at, go to TESSARIN_SCREENSHOTS: each taken once
// with the ufo drawn alone, which tells where the view puts it, and once
// with the scenery, which tells whether it can be seen.
#include "app/frmMain.h"
#include "camera/Zoom.h"
#include "geo/GreatCircle.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "sim/PropertyLink.h"
#include "sim/SimLinkConfig.h"
#include "tests/flightgear/DrawnObject.h"
#include "tests/flightgear/EventWait.h"
#include "tests/flightgear/FgGeometry.h"
#include "tests/flightgear/FgProbe.h"
#include "tests/flightgear/Screenshot.h"
#include "towers/TowerFile.h"
#include "towers/TowerRecord.h"
#include "uikit/ScriptedUiHost.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tessarin::flightgear {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto kReply = 60s;

struct Look {
    SimPosition aircraft; // AltFeet: the ufo's altitude
    double headingDeg = 0.0;
    SimPosition tower; // AltFeet: the eye's
    double fovDeg = 0.0;
    std::string view;

    double GroundMetres() const { return GreatCircleDistanceNm(aircraft, tower) * 1852.0; }
    double UpMetres() const { return (aircraft.AltFeet - tower.AltFeet) * 0.3048; }
    double EyeDistanceMetres() const { return std::hypot(GroundMetres(), UpMetres()); }
    double ElevationDeg() const {
        return std::atan2(UpMetres(), GroundMetres()) * 180.0 / std::numbers::pi;
    }
};

// What two pictures of one moment of a view show of the ufo.
struct Pictures {
    bool saved = false;
    // Drawn near the centre of the view (alone, so nothing can hide it).
    bool centred = false;
    // The share of the ufo's pixels alone that the picture with the scenery
    // shows alike: the rest was hidden.
    double seen = 0.0;
};

// Where the Tower View looks at the ufo, FlightGear draws it at the centre;
// a tenth of the window either way allows for the model's own offset.
constexpr double kCentred = 0.1;
// More than half the ufo seen in front of the scenery: plainly visible.
constexpr double kPlainlySeen = 0.5;

const std::vector<std::string> kPaths = {
    "/position/latitude-deg",   "/position/longitude-deg",         "/position/altitude-ft",
    "/orientation/heading-deg", "/sim/tower/latitude-deg",         "/sim/tower/longitude-deg",
    "/sim/tower/altitude-ft",   "/sim/current-view/field-of-view", "/sim/current-view/name",
};

} // namespace

class ZoomCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aZoomAtOnceEndsAnEasedOne();
    void zoomKeepsTheUfoASteadySizeAndComesBack();
    void cleanupTestCase();

private:
    std::optional<Look> Read();
    // A picture of the display, <name>-alone, as it is, with the scenery
    // off; then, when asked, <name> with the scenery drawn for a few frames,
    // then off again. Logs what FlightGear's view holds meanwhile.
    Pictures Take(const std::string& name, bool withScenery);

    SimLinkConfig config_;
    FgProbe probe_;
    std::unique_ptr<PropertyLink> link_;
    AppSettings settings_;
    TowerTable table_;
    PendingAddPosition pending_;
    PickerRequest picker_;
    ScriptedUiHost ui_;
    std::unique_ptr<frmMain> window_;
};

std::optional<Look> ZoomCheck::Read() {
    const auto v = probe_.Get(kPaths, kReply);
    if (!v)
        return std::nullopt;
    Look l;
    l.aircraft = {Number((*v)[0]), Number((*v)[1]), Number((*v)[2])};
    l.headingDeg = Number((*v)[3]);
    l.tower = {Number((*v)[4]), Number((*v)[5]), Number((*v)[6])};
    l.fovDeg = Number((*v)[7]);
    l.view = (*v)[8];
    return l;
}

Pictures ZoomCheck::Take(const std::string& name, bool withScenery) {
    const auto l = Read();
    Pictures out;
    if (!l || !SaveScreenshot(name + "-alone").empty())
        return out;
    if (withScenery) {
        probe_.DrawScenery(true);
        const bool drawn = probe_.Frames(2, kReply * 2);
        out.saved = drawn && SaveScreenshot(name).empty();
        probe_.DrawScenery(false);
        if (!out.saved)
            return out;
    }
    out.saved = true;
    const QImage alone(QString::fromStdString(ScreenshotPath(name + "-alone")));
    const auto found = FindDrawnObject(alone);
    out.centred = found && std::fabs(found->x) < kCentred && std::fabs(found->y) < kCentred;
    if (withScenery)
        out.seen = ShareStillSeen(alone, QImage(QString::fromStdString(ScreenshotPath(name))))
                       .value_or(0.0);
    qInfo("%s: %s, field of view %.2f; the ufo at %.0f ft, %.0f m off, %.1f deg up from the "
          "eye; drawn alone %s (%d px at %.3f, %.3f), %.0f %% of it seen with the scenery",
          name.c_str(), l->view.c_str(), l->fovDeg, l->aircraft.AltFeet, l->EyeDistanceMetres(),
          l->ElevationDeg(), out.centred ? "centred" : "ELSEWHERE", found ? found->pixels : 0,
          found ? found->x : 0.0, found ? found->y : 0.0, 100.0 * out.seen);
    return out;
}

void ZoomCheck::initTestCase() {
    QVERIFY2(!qEnvironmentVariable("TESSARIN_SCREENSHOTS").isEmpty(),
             "the check reads its own pictures: set TESSARIN_SCREENSHOTS to a folder");
    QVERIFY2(QFileInfo::exists(kSettingsFileName), "run this from try-flightgear's working folder");
    config_ = LoadSimLinkConfig(kSettingsFileName);
    QVERIFY(probe_.Connect(config_.host, config_.port, 10s));
    QCOMPARE(probe_.Get("/sim/fdm-initialized", kReply).value_or("?"), std::string("true"));
    // Up from the runway and out over the sea past Waikiki, as a user would
    // fly it: the ufo holds its altitude and flies straight on at about
    // 190 kt (3888 kt times the throttle).
    probe_.Set("/position/altitude-ft", "1000");
    probe_.Set("/orientation/heading-deg", "120");
    probe_.Set("/controls/engines/engine[0]/throttle", "0.05");
    QVERIFY(probe_.Frames(2, kReply));
    const auto agl = probe_.Number("/position/altitude-agl-ft", kReply);
    QVERIFY2(agl && *agl > 800.0, "the ufo did not go up");
    link_ = std::make_unique<PropertyLink>(config_);
    link_->start();
    QVERIFY(WaitUntil([&] { return link_->GetSimStatus() == kSimRunning; }, kReply));
    window_ = std::make_unique<frmMain>(settings_, table_, pending_, picker_, *link_, *link_, ui_);
    QVERIFY(window_->Form_Load());
    window_->show();
    window_->Form_Activate();
    QVERIFY(WaitUntil([&] { return link_->FieldOfViewDeg().has_value(); }, kReply));
}

void ZoomCheck::aZoomAtOnceEndsAnEasedOne() {
    if (!link_->addonFound().value_or(false))
        QSKIP("without the add-on every field of view is a plain set");
    const std::string fovPath = "/sim/current-view/field-of-view";
    const auto from = probe_.Number(fovPath, kReply);
    QVERIFY(from.has_value());
    const double to = *from / 4;
    const auto easing = [&] {
        const auto v = probe_.Number(fovPath, kReply);
        return v && *v < *from - 0.01 && *v > to;
    };
    // What a plain set does to an interpolation on its way.
    QVERIFY(link_->SetFieldOfView(to, 30.0));
    QVERIFY(WaitUntil(easing, kReply));
    probe_.Set(fovPath, std::to_string(*from));
    QVERIFY(probe_.Frames(5, kReply));
    const double afterPlainSet = probe_.Number(fovPath, kReply).value_or(-1);
    // The same through the add-on, at once: a new interpolation of the property.
    QVERIFY(link_->SetFieldOfView(to, 30.0));
    QVERIFY(WaitUntil(easing, kReply));
    QVERIFY(link_->SetFieldOfView(*from, 0.0));
    QVERIFY(probe_.Frames(2, kReply));
    double furthest = 0.0;
    for (int i = 0; i < 20; ++i) {
        const auto v = probe_.Number(fovPath, kReply);
        QVERIFY(v.has_value());
        furthest = std::max(furthest, std::fabs(*v - *from));
    }
    qInfo("an eased zoom %.2f -> %.2f over 30 s: a plain set of %.2f is %.2f five frames later; "
          "a zoom at once through the add-on stays: furthest off %.6f over 20 frames",
          *from, to, *from, afterPlainSet, furthest);
    QVERIFY(furthest < 1e-6);
}

void ZoomCheck::zoomKeepsTheUfoASteadySizeAndComesBack() {
    const auto before = Read();
    QVERIFY(before.has_value());
    const double widest =
        probe_.Number("/sim/current-view/config/default-field-of-view-deg", kReply).value_or(55.0);
    qInfo("before: view %s, field of view %.4f", before->view.c_str(), before->fovDeg);
    probe_.DrawScenery(false);
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{1});

    const double want = settings_.ZOOMSHARE / 100.0;
    // The length the zoom works with: the settings', else FlightGear's aircraft's.
    const double lengthM =
        ZoomLengthFeet(settings_, link_->AircraftLengthFeet()).value_or(0.0) * 0.3048;
    qInfo("zoom length %.2f m (FlightGear's aircraft: %.2f ft)", lengthM,
          link_->AircraftLengthFeet().value_or(0.0));
    int samples[2] = {0, 0}, within[2] = {0, 0}, atLimit[2] = {0, 0};
    int placements = 0, longViews = 0, planAhead = 0, ahead = 0, zoomedWithTheCut = 0;
    bool normalShot = false, longShot = false, pictured = true;
    int pictures = 0, centred = 0, withScenery = 0, seen = 0;
    // First the figures, with pictures of the ufo alone; then pictures
    // with the scenery too, which FlightGear draws many times slower: its
    // long frames would change what is measured.
    bool measuring = true;
    int measured = 0;
    SimPosition lastTower{};
    OrvaneStepResult step;
    Clock::time_point placedAt{};
    const auto started = Clock::now();
    Clock::time_point nextSample = started;
    while ((measuring || !normalShot || !longShot || withScenery < 8) &&
           Clock::now() - started < 20min) {
        WaitUntil([&] { return Clock::now() >= nextSample; }, 1s);
        nextSample = Clock::now() + 400ms;
        const auto l = Read();
        QVERIFY(l.has_value());
        // A move counts once FlightGear's tower is where the window sent it.
        const OrvaneStepResult& last = window_->LastOrvaneStep();
        const auto at = [](const SimPosition& a, const SimPosition& b) {
            return std::fabs(a.LatDeg - b.LatDeg) < 1e-7 && std::fabs(a.LonDeg - b.LonDeg) < 1e-7 &&
                   std::fabs(a.AltFeet - b.AltFeet) < 0.01;
        };
        const bool moved = last.Moved && !last.AwaitingGround && at(l->tower, last.Camera) &&
                           !at(lastTower, last.Camera);
        if (moved)
            lastTower = last.Camera;
        const double d = l->EyeDistanceMetres();
        if (moved) {
            pictured = false;
            step = window_->LastOrvaneStep();
            placedAt = Clock::now();
            ++placements;
            measuring = measuring && (measured < 22 || longViews < 3);
            measured += measuring ? 1 : 0;
            longViews += measuring && step.LongView ? 1 : 0;
            const bool isAhead =
                AngleBetween(BearingDeg(l->aircraft, l->tower), l->headingDeg) < 90.0;
            // The snapshots' eased zooms may have moved it on a little since.
            if (measuring && step.FieldOfViewDeg &&
                std::fabs(l->fovDeg - *step.FieldOfViewDeg) < 0.1 * *step.FieldOfViewDeg)
                ++zoomedWithTheCut;
            if (measuring && !step.TowerPriority && step.LeadMetres > 0.0) {
                ++planAhead;
                ahead += isAhead ? 1 : 0;
            }
            qInfo("placement %d: %s view, lead %.0f m%s, carried %.0f m (snapshot %.2f s old, "
                  "frame %.2f s), %.0f m from the ufo, %s, field of view %.2f (sent %.2f) in %s, "
                  "sightline %s",
                  placements, step.LongView ? "long" : "normal", step.LeadMetres,
                  step.ShortLead ? " (short)" : "", step.CarriedMetres, step.SnapshotAgeSeconds,
                  step.FrameSeconds, d, isAhead ? "ahead" : "BEHIND", l->fovDeg,
                  step.FieldOfViewDeg.value_or(-1.0), l->view.c_str(), step.Sightline.c_str());
        }
        if (placements == 0)
            continue;
        const int kind = step.LongView ? 1 : 0;
        const bool atALimit =
            l->fovDeg <= kNarrowestFieldOfViewDeg + 1e-3 || l->fovDeg >= widest - 1e-3;
        if (measuring && atALimit) {
            ++atLimit[kind];
        } else if (measuring) {
            const double share =
                lengthM / (2.0 * d * std::tan(l->fovDeg * std::numbers::pi / 360.0));
            ++samples[kind];
            within[kind] += share >= want / 2 && share <= want * 2 ? 1 : 0;
        }
        // Pictures some seconds into a view, with the ufo well in it.
        const auto into = Clock::now() - placedAt;
        char name[64];
        if (!pictured && into > 2s) {
            pictured = true;
            std::snprintf(name, sizeof name, "view-%02d-%s-%.0fm-fov%.1f", placements,
                          step.LongView ? "long" : "normal", d, l->fovDeg);
            const Pictures p = Take(name, !measuring);
            ++pictures;
            centred += p.centred ? 1 : 0;
            withScenery += measuring ? 0 : 1;
            seen += p.seen > kPlainlySeen ? 1 : 0;
        }
        // The pictures to look at: a normal and a long view some seconds in.
        const auto keep = [&](const char* kind) {
            std::snprintf(name, sizeof name, "zoom-%s-%02d-%.0fm-fov%.1f", kind, placements, d,
                          l->fovDeg);
            const Pictures p = Take(name, true);
            return p.saved && p.centred && p.seen > kPlainlySeen;
        };
        if (!measuring && !step.LongView && !normalShot && into > 3s && d < 400.0)
            normalShot = keep("normal");
        if (!measuring && step.LongView && !longShot && into > 6s && d > 500.0)
            longShot = keep("long");
    }
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{0});
    probe_.Frames(3, kReply * 3);
    const auto after = Read();
    QVERIFY(after.has_value());
    for (int kind = 0; kind < 2; ++kind)
        qInfo("%s views: apparent share within [s/2, 2s] in %d of %d samples (%.1f %%), %d more "
              "at a limit",
              kind ? "long" : "normal", within[kind], samples[kind],
              samples[kind] ? 100.0 * within[kind] / samples[kind] : 0.0, atLimit[kind]);
    qInfo("placements %d (long %d); planned ahead %d, ahead at the first picture %d (%.1f %%)",
          measured, longViews, planAhead, ahead, planAhead ? 100.0 * ahead / planAhead : 0.0);
    qInfo("field of view within 10 %% of the cut's at the first picture of the move: %d of %d",
          zoomedWithTheCut, measured);
    qInfo("pictures two seconds into each placement: the ufo drawn at the centre in %d of %d; "
          "%d more placements with the scenery drawn too: the ufo plainly seen in front of it "
          "in %d",
          centred, pictures, withScenery, seen);
    qInfo("field of view before %.4f, after the end %.4f (view %s)", before->fovDeg, after->fovDeg,
          after->view.c_str());
    QVERIFY(measured >= 20);
    QVERIFY(longViews >= 1);
    QVERIFY(std::fabs(after->fovDeg - before->fovDeg) < 1e-3);
    QVERIFY(centred * 10 >= pictures * 9);
    QVERIFY(normalShot && longShot);
}

void ZoomCheck::cleanupTestCase() {
    probe_.DrawScenery(true);
    probe_.Set("/controls/engines/engine[0]/throttle", "0");
    probe_.Frames(1, kReply);
    window_.reset();
    link_.reset();
}

} // namespace tessarin::flightgear

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tessarin::flightgear::ZoomCheck check;
    return QTest::qExec(&check, argc, argv);
}

#include "ZoomCheck.moc"
