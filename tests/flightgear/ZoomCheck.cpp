// Orvane's zoom, lead and sightline against a running FlightGear, started as
// scripts/try-flightgear starts it (TESSARIN_FG_CLIENT set to this program,
// run in the working folder that holds merrowe.ini, Nasal from sockets
// allowed): the main window runs the mode on its own timers while the ufo
// flies with the scenery drawn, as a user's FlightGear does, once held to a
// frame a second by FlightGear's own cap and once at the rate the machine
// gives. What FlightGear drew is read inside it by the check's own recorder
// (FgListener): the aircraft, the tower and the field of view of every
// frame, on FlightGear's clock. Every figure comes from those; the window's
// steps only tell which camera was a long view and what its sightline check
// said. Pictures of a normal and a long view go to TESSARIN_SCREENSHOTS.
#include "app/frmMain.h"
#include "camera/Zoom.h"
#include "picker/PickerRequest.h"
#include "settings/AppSettings.h"
#include "sim/PropertyLink.h"
#include "sim/SimLinkConfig.h"
#include "tests/flightgear/EventWait.h"
#include "tests/flightgear/FgListener.h"
#include "tests/flightgear/FgProbe.h"
#include "tests/flightgear/Screenshot.h"
#include "tests/flightgear/TimedLink.h"
#include "tests/flightgear/ZoomFigures.h"
#include "tests/flightgear/ZoomGoals.h"
#include "towers/TowerFile.h"
#include "towers/TowerRecord.h"
#include "uikit/ScriptedUiHost.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tessarin::flightgear {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto kReply = 60s;
constexpr int kLongViews = 3;
constexpr auto kRunLimit = 30min;

// A picture of the display taken beside the run: the check's own event loop,
// which runs Tessarin's timers, must not wait for it.
void StartScreenshot(const std::string& name) {
    QProcess::startDetached(QStringLiteral("import"),
                            {QStringLiteral("-window"), QStringLiteral("root"),
                             QString::fromStdString(ScreenshotPath(name))});
}

} // namespace

class ZoomCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aZoomAtOnceEndsAnEasedOne();
    void zoomLeadAndSightlineHoldAtAFrameASecond();
    void zoomLeadAndSightlineHoldAtTheMachinesRate();
    void onlyTheChecksRanNasalOverTheSocket();
    void cleanupTestCase();

private:
    // One run of the mode, `label` naming its pictures; started in the
    // Tower View at `startFov`, or in the cockpit when it is 0.
    void Run(const std::string& label, double startFov, bool heldToOneFrameASecond);
    bool FlyFromTheStart();
    // The Tower View's field of view once it holds still, from FlightGear's frames.
    std::optional<double> TowerViewFovAtRest();

    SimLinkConfig config_;
    FgProbe probe_;
    std::unique_ptr<FgListener> listener_;
    std::unique_ptr<PropertyLink> link_;
    std::unique_ptr<TimedLink> timed_;
    AppSettings settings_;
    TowerTable table_;
    PendingAddPosition pending_;
    PickerRequest picker_;
    ScriptedUiHost ui_;
    std::unique_ptr<frmMain> window_;
    SimPosition start_;
    double lengthMetres_ = 0.0;
    bool recording_ = false;
    std::vector<SentMove> sent_;
    std::size_t described_ = 0; // moves whose step has been read
};

void ZoomCheck::initTestCase() {
    QVERIFY2(!qEnvironmentVariable("TESSARIN_SCREENSHOTS").isEmpty(),
             "the check keeps its pictures: set TESSARIN_SCREENSHOTS to a folder");
    QVERIFY2(QFileInfo::exists(kSettingsFileName), "run this from try-flightgear's working folder");
    config_ = LoadSimLinkConfig(kSettingsFileName);
    QVERIFY(probe_.Connect(config_.host, config_.port, 10s));
    QCOMPARE(probe_.Get("/sim/fdm-initialized", kReply).value_or("?"), std::string("true"));
    listener_ = std::make_unique<FgListener>(probe_);
    std::string error;
    QVERIFY2(listener_->Start("zoom", error), error.c_str());
    QVERIFY2(listener_->TowerViewNumber() >= 0, "FlightGear has no view named Tower View");
    const FgFrame& now = listener_->Frames().back();
    start_ = {now.aircraft.LatDeg, now.aircraft.LonDeg, 1000.0};
    probe_.DrawScenery(true);
    QVERIFY(FlyFromTheStart());

    link_ = std::make_unique<PropertyLink>(config_);
    link_->start();
    timed_ = std::make_unique<TimedLink>(*link_, *link_);
    timed_->OnPutTower([this](const SimPosition& p) {
        if (recording_)
            sent_.push_back({p, false, false, 0.0, {}});
    });
    QVERIFY(WaitUntil([&] { return link_->GetSimStatus() == kSimRunning; }, kReply));
    window_ =
        std::make_unique<frmMain>(settings_, table_, pending_, picker_, *timed_, *timed_, ui_);
    QVERIFY(window_->Form_Load());
    window_->show();
    window_->Form_Activate();
    QVERIFY(WaitUntil([&] { return link_->FieldOfViewDeg().has_value(); }, kReply));
    // The aircraft's length the share is of: the settings' ZOOMLENGTH, or
    // with 0 there, 0.36 of FlightGear's chase distance (as the README says).
    const auto chase = probe_.Number("/sim/chase-distance-m", kReply);
    lengthMetres_ = settings_.ZOOMLENGTH > 0 ? settings_.ZOOMLENGTH * 0.3048
                                             : 0.36 * std::fabs(chase.value_or(0.0));
    qInfo("the share is of %.2f m (ZOOMLENGTH %d ft, FlightGear's chase distance %.1f m)",
          lengthMetres_, static_cast<int>(settings_.ZOOMLENGTH), chase.value_or(0.0));
    QVERIFY(lengthMetres_ > 0.0);
}

bool ZoomCheck::FlyFromTheStart() {
    // Out over the sea past Waikiki from where the ufo first stood, as a
    // user would fly it: it holds 1000 ft and about 190 kt (3888 kt times the
    // throttle) straight on.
    probe_.Set("/position/latitude-deg", std::to_string(start_.LatDeg));
    probe_.Set("/position/longitude-deg", std::to_string(start_.LonDeg));
    probe_.Set("/position/altitude-ft", "1000");
    probe_.Set("/orientation/heading-deg", "120");
    probe_.Set("/controls/engines/engine[0]/throttle", "0.05");
    return WaitUntil(
        [&] {
            listener_->Read();
            const FgFrame& f = listener_->Frames().back();
            return f.aglFt > 800.0 && std::hypot(f.northFps, f.eastFps) > 250.0;
        },
        kReply * 2);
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

void ZoomCheck::zoomLeadAndSightlineHoldAtAFrameASecond() {
    probe_.Set("/sim/frame-rate-throttle-hz", "1");
    Run("1fps", 0.0, true);
}

void ZoomCheck::zoomLeadAndSightlineHoldAtTheMachinesRate() {
    probe_.Set("/sim/frame-rate-throttle-hz", "0");
    Run("free", 40.0, false);
}

std::optional<double> ZoomCheck::TowerViewFovAtRest() {
    const int tower = listener_->TowerViewNumber();
    std::optional<double> last;
    int still = 0;
    std::size_t seen = listener_->Frames().size();
    WaitUntil(
        [&] {
            listener_->Read();
            const auto& frames = listener_->Frames();
            for (; seen < frames.size(); ++seen) {
                const FgFrame& f = frames[seen];
                if (f.viewNumber != tower) {
                    probe_.Set("/sim/current-view/view-number", std::to_string(tower));
                    still = 0;
                    last.reset();
                    continue;
                }
                still = last && std::fabs(*last - f.fovDeg) < 1e-6 ? still + 1 : 0;
                last = f.fovDeg;
            }
            return still >= 3;
        },
        kReply * 2);
    return still >= 3 ? last : std::nullopt;
}

void ZoomCheck::Run(const std::string& label, double startFov, bool heldToOneFrameASecond) {
    const int tower = listener_->TowerViewNumber();
    const double widest = listener_->TowerDefaultFovDeg();
    QVERIFY(FlyFromTheStart());
    if (startFov > 0.0) {
        probe_.Set("/sim/current-view/view-number", std::to_string(tower));
        QVERIFY(probe_.Frames(2, kReply));
        probe_.Set("/sim/current-view/field-of-view", std::to_string(startFov));
    } else {
        probe_.Set("/sim/current-view/view-number", "0");
    }
    QVERIFY(probe_.Frames(3, kReply));
    // The Tower View's field of view before: what it held, or its default
    // when the mode begins in another view.
    const double before = startFov > 0.0 ? startFov : widest;

    sent_.clear();
    described_ = 0;
    recording_ = true;
    listener_->Read();
    const std::size_t firstFrame = listener_->Frames().size();
    const auto started = Clock::now();
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{1});

    int landed = 0, longLanded = 0;
    std::size_t searched = 0;
    Clock::time_point shownSince = started;
    bool normalShot = false, longShot = false;
    std::string normalName, longName;
    const auto keepUp = [&] {
        // The step that sent the latest move tells what kind it was.
        const OrvaneStepResult& step = window_->LastOrvaneStep();
        if (described_ < sent_.size() && step.Moved && !step.AwaitingGround &&
            SameTower(step.Camera, sent_[described_].camera)) {
            SentMove& m = sent_[described_++];
            m.longView = step.LongView;
            m.towerPriority = step.TowerPriority;
            m.leadMetres = step.LeadMetres;
            m.sightline = step.Sightline;
        } else if (described_ + 1 < sent_.size()) {
            // Sent without a step the window kept (none of the mode's own):
            // counted as it was sent, of no kind.
            sent_[described_++].sightline = "(no step)";
        }
        listener_->Read();
        const auto& frames = listener_->Frames();
        while (searched < described_ &&
               FirstFrameAt(frames, sent_[searched].camera, firstFrame) >= 0) {
            ++landed;
            longLanded += sent_[searched].longView ? 1 : 0;
            qInfo("%s: placement %d drawn, %s view, sightline %s", label.c_str(), landed,
                  sent_[searched].longView ? "long" : "normal", sent_[searched].sightline.c_str());
            ++searched;
            shownSince = Clock::now();
        }
        // A normal and a long view some seconds in, the ufo well in them.
        if (searched > 0 && searched == described_ && !frames.empty()) {
            const FgFrame& f = frames.back();
            const bool isLong = sent_[searched - 1].longView;
            const auto into = Clock::now() - shownSince;
            const double d = f.EyeDistanceMetres();
            char name[96];
            if (!isLong && !normalShot && into > 3s && d < 600.0) {
                std::snprintf(name, sizeof name, "zoom-%s-normal-%02d-%.0fm-fov%.1f", label.c_str(),
                              landed, d, f.fovDeg);
                normalName = name;
                normalShot = true;
                StartScreenshot(normalName);
            } else if (isLong && !longShot && into > 6s && d > 500.0) {
                std::snprintf(name, sizeof name, "zoom-%s-long-%02d-%.0fm-fov%.1f", label.c_str(),
                              landed, d, f.fovDeg);
                longName = name;
                longShot = true;
                StartScreenshot(longName);
            }
        }
        const bool enough = landed >= kZoomPlacements && longLanded >= kLongViews && normalShot &&
                            longShot && searched == sent_.size();
        return enough || Clock::now() - started > kRunLimit;
    };
    WaitUntil(keepUp, kRunLimit + 1min);
    // The last move is drawn before the mode ends.
    WaitUntil([&] { return keepUp() && searched == sent_.size(); }, kReply);
    recording_ = false;
    window_->CmdOrvane_Click();
    QCOMPARE(window_->OrvaneActive(), std::int16_t{0});
    const auto realSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    listener_->Read();
    const std::size_t lastFrame = listener_->Frames().size();
    const auto after = TowerViewFovAtRest();

    ZoomGoalInputs in;
    const auto& frames = listener_->Frames();
    in.frames.assign(frames.begin() + static_cast<std::ptrdiff_t>(firstFrame),
                     frames.begin() + static_cast<std::ptrdiff_t>(lastFrame));
    QVERIFY(!in.frames.empty());
    for (const FgTowerSet& s : listener_->TowerSets())
        if (s.elapsedSec >= in.frames.front().elapsedSec &&
            s.elapsedSec <= in.frames.back().elapsedSec)
            in.towerSets.push_back(s);
    in.moves.assign(sent_.begin(), sent_.begin() + static_cast<std::ptrdiff_t>(described_));
    in.towerView = tower;
    in.towerDefaultFovDeg = widest;
    in.narrowestFovDeg = kNarrowestFieldOfViewDeg;
    in.lengthMetres = lengthMetres_;
    in.share = settings_.ZOOMSHARE / 100.0;
    const ZoomFigures z = MeasureZoomGoals(in);
    for (const std::string& note : z.notes)
        qInfo("%s: %s", label.c_str(), note.c_str());

    const auto saved = [](const std::string& name) {
        return !name.empty() && QFileInfo(QString::fromStdString(ScreenshotPath(name))).size() > 0
                   ? name
                   : std::string();
    };
    ZoomRun run;
    run.frames = static_cast<int>(in.frames.size());
    run.realSeconds = realSeconds;
    run.heldToOneFrameASecond = heldToOneFrameASecond;
    run.towerDefaultFovDeg = widest;
    run.fovBefore = before;
    run.fovAfter = after;
    run.normalPicture = saved(normalName);
    run.longPicture = saved(longName);
    const std::vector<ZoomGoal> goals = JudgeZoomGoals(z, run);
    std::string failed;
    for (const ZoomGoal& g : goals) {
        qInfo("%s: %s%s", label.c_str(), g.held ? "" : "MISSED: ", g.text.c_str());
        if (!g.held)
            failed += "\n  " + g.text;
    }
    QVERIFY2(failed.empty(), (label + ": goals missed:" + failed).c_str());
}

void ZoomCheck::onlyTheChecksRanNasalOverTheSocket() {
    // FlightGear logs every command it reads from a socket (the run was
    // started so); the checks end their Nasal with a marker of their own.
    const auto runs = CountNasalRuns("fgfs.log");
    QVERIFY2(runs.has_value(), "no fgfs.log in the working folder");
    qInfo("Nasal run over the socket: %d times by the checks, %d times by anything else",
          runs->byTheChecks, runs->byOthers);
    QVERIFY2(runs->byTheChecks > 0, "FlightGear's log does not show the checks' own Nasal");
    QCOMPARE(runs->byOthers, 0);
}

void ZoomCheck::cleanupTestCase() {
    probe_.Set("/sim/frame-rate-throttle-hz", "0");
    probe_.Set("/controls/engines/engine[0]/throttle", "0");
    probe_.Frames(1, kReply);
    listener_.reset();
    window_.reset();
    timed_.reset();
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
