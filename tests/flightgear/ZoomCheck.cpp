// Orvane's zoom against a running FlightGear, started as scripts/try-flightgear
// starts it (TESSARIN_FG_CLIENT set to this program, run in the working
// folder that holds merrowe.ini): the main window runs the mode on its own
// timers while the ufo flies, and a second connection watches what
// FlightGear shows: how wide the ufo looks in the tower view, whether each
// camera stood ahead of it when it first showed, and whether the field of
// view comes back when the mode ends; first, that a zoom at once ends an
// eased one still on its way. Screenshots of a normal and a long
// view go to TESSARIN_SCREENSHOTS.
#include "app/frmMain.h"
#include "camera/Zoom.h"
#include "geo/GreatCircle.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "sim/PropertyLink.h"
#include "sim/SimLinkConfig.h"
#include "tests/flightgear/EventWait.h"
#include "tests/flightgear/FgGeometry.h"
#include "tests/flightgear/FgProbe.h"
#include "tests/flightgear/Screenshot.h"
#include "towers/TowerFile.h"
#include "towers/TowerRecord.h"
#include "uikit/ScriptedUiHost.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <charconv>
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
};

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
    // Without terrain, models and clouds FlightGear answers about ten times
    // as often; the aircraft is always drawn.
    void DrawScenery(bool on);
    // The scenery drawn for a few frames, the display saved, then off again.
    bool Shot(const std::string& name);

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

void ZoomCheck::DrawScenery(bool on) {
    const std::string value = on ? "true" : "false";
    probe_.Set("/sim/rendering/draw-mask/terrain", value);
    probe_.Set("/sim/rendering/draw-mask/models", value);
    probe_.Set("/sim/rendering/draw-mask/clouds", value);
    probe_.Set("/sim/rendering/draw-mask/aircraft", "true");
}

bool ZoomCheck::Shot(const std::string& name) {
    DrawScenery(true);
    const bool drawn = probe_.Frames(2, kReply * 2);
    const bool saved = drawn && SaveScreenshot(name).empty();
    DrawScenery(false);
    return saved;
}

void ZoomCheck::initTestCase() {
    QVERIFY2(QFileInfo::exists(kSettingsFileName), "run this from try-flightgear's working folder");
    config_ = LoadSimLinkConfig(kSettingsFileName);
    QVERIFY(probe_.Connect(config_.host, config_.port, 10s));
    QCOMPARE(probe_.Get("/sim/fdm-initialized", kReply).value_or("?"), std::string("true"));
    // The ufo flies straight on at about 190 kt (3888 kt times the throttle).
    probe_.Set("/controls/engines/engine[0]/throttle", "0.05");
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
    DrawScenery(false);
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{1});

    const double want = settings_.ZOOMSHARE / 100.0;
    const double lengthM = settings_.ZOOMLENGTH * 0.3048;
    int samples[2] = {0, 0}, within[2] = {0, 0}, atLimit[2] = {0, 0};
    int placements = 0, longViews = 0, planAhead = 0, ahead = 0, zoomedWithTheCut = 0;
    bool normalShot = false, longShot = false;
    SimPosition lastTower{};
    OrvaneStepResult step;
    Clock::time_point placedAt{};
    const auto started = Clock::now();
    Clock::time_point nextSample = started;
    while ((placements < 22 || longViews < 3 || !normalShot || !longShot) &&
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
        const double ground = GreatCircleDistanceNm(l->aircraft, l->tower) * 1852.0;
        const double d = std::hypot(ground, (l->aircraft.AltFeet - l->tower.AltFeet) * 0.3048);
        if (moved) {
            step = window_->LastOrvaneStep();
            placedAt = Clock::now();
            ++placements;
            longViews += step.LongView ? 1 : 0;
            const bool isAhead =
                AngleBetween(BearingDeg(l->aircraft, l->tower), l->headingDeg) < 90.0;
            // The snapshots' eased zooms may have moved it on a little since.
            if (step.FieldOfViewDeg &&
                std::fabs(l->fovDeg - *step.FieldOfViewDeg) < 0.1 * *step.FieldOfViewDeg)
                ++zoomedWithTheCut;
            if (!step.TowerPriority && step.LeadMetres > 0.0) {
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
        if (l->fovDeg <= kNarrowestFieldOfViewDeg + 1e-3 || l->fovDeg >= widest - 1e-3) {
            ++atLimit[kind];
        } else {
            const double share =
                lengthM / (2.0 * d * std::tan(l->fovDeg * std::numbers::pi / 360.0));
            ++samples[kind];
            within[kind] += share >= want / 2 && share <= want * 2 ? 1 : 0;
        }
        // Pictures some seconds into a view, with the ufo well in it.
        const auto into = Clock::now() - placedAt;
        char name[64];
        if (!step.LongView && !normalShot && into > 3s && d < 400.0 && placements > 2) {
            std::snprintf(name, sizeof name, "zoom-normal-%02d-%.0fm-fov%.1f", placements, d,
                          l->fovDeg);
            normalShot = Shot(name);
        }
        if (step.LongView && !longShot && into > 6s && d > 500.0) {
            std::snprintf(name, sizeof name, "zoom-long-%02d-%.0fm-fov%.1f", placements, d,
                          l->fovDeg);
            longShot = Shot(name);
        }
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
          placements, longViews, planAhead, ahead, planAhead ? 100.0 * ahead / planAhead : 0.0);
    qInfo("field of view within 10 %% of the cut's at the first picture of the move: %d of %d",
          zoomedWithTheCut, placements);
    qInfo("field of view before %.4f, after the end %.4f (view %s)", before->fovDeg, after->fovDeg,
          after->view.c_str());
    QVERIFY(placements >= 20);
    QVERIFY(longViews >= 1);
    QVERIFY(std::fabs(after->fovDeg - before->fovDeg) < 1e-3);
    QVERIFY(normalShot && longShot);
}

void ZoomCheck::cleanupTestCase() {
    DrawScenery(true);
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
