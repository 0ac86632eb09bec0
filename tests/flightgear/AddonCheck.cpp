// Tessarin's FlightGear add-on against a running FlightGear, as started by
// scripts/test-flightgear (or, for the fallback, without the add-on and with
// Nasal from sockets allowed): terrain answers and how long they take, the
// zoom's field of view frame by frame, and requests that are not well formed.
#include "geo/GreatCircle.h"
#include "settings/AppSettings.h"
#include "sim/AddonProtocol.h"
#include "sim/PropertyLink.h"
#include "sim/Readers.h"
#include "sim/SimLinkConfig.h"
#include "tests/flightgear/AddonLimitsCheck.h"
#include "tests/flightgear/EventWait.h"
#include "tests/flightgear/FgGeometry.h"
#include "tests/flightgear/FgListener.h"
#include "tests/flightgear/FgProbe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tessarin::flightgear {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kReply = 60s;
const std::string kRejected(addon::kRejectedPath);
const std::string kAnswer(addon::kTerrainAnswerPath);
const std::string kRequest(addon::kTerrainRequestPath);
const std::string kFov = "/sim/current-view/field-of-view";

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

} // namespace

class AddonCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void terrainAnswersEveryProbe();
    void zoomMovesInSmallSteps();
    void fieldOfViewSetWithATowerMoveOutlastsTheViewSelection();
    void badRequestsAreCountedAndUnanswered();
    void cleanupTestCase();

private:
    // Milliseconds of one FlightGear frame, measured over a few frames.
    double FrameMs();

    SimLinkConfig config_;
    FgProbe probe_;
    std::unique_ptr<PropertyLink> link_;
    bool addon_ = false;
};

void AddonCheck::initTestCase() {
    QVERIFY2(QFileInfo::exists(kSettingsFileName),
             "run this from the working folder that scripts/test-flightgear prepares");
    config_ = LoadSimLinkConfig(kSettingsFileName);
    QVERIFY(probe_.Connect(config_.host, config_.port, 10s));
    link_ = std::make_unique<PropertyLink>(config_);
    link_->start();
    QVERIFY(WaitUntil([&] { return link_->GetSimStatus() == kSimRunning; }, kReply));
    addon_ = link_->addonFound().value_or(false);
    qInfo("add-on %s", addon_ ? "found" : "absent: the nasal command answers");
}

double AddonCheck::FrameMs() {
    const auto t0 = Clock::now();
    if (!probe_.Frames(5, kReply))
        return std::nan("");
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 5.0;
}

void AddonCheck::terrainAnswersEveryProbe() {
    QVERIFY(WaitUntil([&] { return link_->completedPolls() > 2; }, kReply));
    const SimPosition ufo = ReadAircraftPosition(*link_);
    const double frameMs = FrameMs();
    const int rounds = 4;
    const int n = FSLink::kMaxProbesAtOnce;
    int asked = 0, received = 0, heights = 0;
    std::vector<double> ms;
    // Each point asked with the height that came for it (NaN for "none").
    std::vector<SimPosition> points;
    std::vector<double> answeredFt;
    for (int round = 0; round < rounds; ++round) {
        int left = n;
        for (int i = 0; i < n; ++i) {
            // A ring round the aircraft, 200 m to 2 km out.
            const SimPosition p =
                GreatCircleDestination(ufo, 200.0 + 30.0 * i, 360.0 * i / n + 7.0 * round);
            const auto t0 = Clock::now();
            // Nothing comes either as "no scenery there" or, at the link's
            // timeout, as no answer at all; the time tells them apart.
            const std::size_t slot = points.size();
            points.push_back(p);
            answeredFt.push_back(std::nan(""));
            const bool ok =
                link_->ProbeTerrain(p.LatDeg, p.LonDeg, [&, t0, slot](std::optional<double> ft) {
                    --left;
                    answeredFt[slot] = ft.value_or(std::nan(""));
                    const double took =
                        std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                    if (took >= config_.timeoutMs - 100.0)
                        return;
                    ++received;
                    heights += ft ? 1 : 0;
                    ms.push_back(took);
                });
            QVERIFY2(ok, "the link will not ask");
            ++asked;
        }
        QVERIFY(WaitUntil([&] { return left == 0; }, kReply));
    }
    QVERIFY(!ms.empty());
    const double median = Percentile(ms, 0.5);
    const double p90 = Percentile(ms, 0.9);
    qInfo("terrain answers %d / %d asked (%d heights, %d with no scenery there); ask to answer "
          "median %.1f ms (%.2f frames), 90th percentile %.1f ms (%.2f frames); frame %.1f ms",
          received, asked, heights, received - heights, median, median / frameMs, p90,
          p90 / frameMs, frameMs);
    QCOMPARE(received, asked);
    QCOMPARE(link_->GetSimStatus(), kSimRunning);
    // FlightGear's own ground under the same points, asked by the check's own
    // Nasal: the scenery round the ufo is loaded, so every answer is a
    // height, and the same.
    const auto ground = FgGroundMetres(probe_, points);
    QVERIFY2(ground.has_value(),
             "FlightGear must allow Nasal from sockets for the check's geodinfo");
    int compared = 0;
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        QVERIFY2(!std::isnan((*ground)[i]), "FlightGear has no scenery round the ufo");
        QVERIFY2(!std::isnan(answeredFt[i]),
                 ("no height for a point where FlightGear's ground is " +
                  std::to_string((*ground)[i]) + " m")
                     .c_str());
        worst = std::max(worst, std::fabs(answeredFt[i] * 0.3048 - (*ground)[i]));
        ++compared;
    }
    qInfo("heights against FlightGear's geodinfo at %d points: furthest off %.4f m", compared,
          worst);
    QCOMPARE(heights, received);
    QVERIFY(worst < 0.01);
}

void AddonCheck::zoomMovesInSmallSteps() {
    const auto from = probe_.Number(kFov, kReply);
    QVERIFY(from.has_value());
    const double to = *from > 40.0 ? *from - 30.0 : *from + 30.0;
    // Long enough for ten frames and more, however slowly FlightGear draws.
    const double frameMs = FrameMs();
    QVERIFY2(!std::isnan(frameMs), "FlightGear drew no five frames within a minute");
    const double seconds = std::clamp(15.0 * frameMs / 1000.0, 3.0, addon::kMaxZoomSeconds);
    QVERIFY(link_->SetFieldOfView(to, seconds));
    // One get after the other: each reply comes in a frame of its own.
    std::vector<double> seen{*from};
    // FlightGear moves it by the frame's simulated time, which it caps when
    // frames are slow: the zoom may take longer than asked, never less.
    const auto end = Clock::now() + 600s;
    while (Clock::now() < end) {
        const auto v = probe_.Number(kFov, kReply);
        QVERIFY(v.has_value());
        seen.push_back(*v);
        if (std::fabs(*v - to) < 1e-6 && seen.size() > 2)
            break;
    }
    double largest = 0;
    for (std::size_t i = 1; i < seen.size(); ++i)
        largest = std::max(largest, std::fabs(seen[i] - seen[i - 1]));
    const double change = std::fabs(to - *from);
    qInfo("zoom %.2f -> %.2f deg over %.1f s (frame %.0f ms): %zu samples, largest step %.3f deg "
          "(%.1f %% of the change)",
          *from, to, seconds, frameMs, seen.size(), largest, 100.0 * largest / change);
    QVERIFY2(std::fabs(seen.back() - to) < 1e-6, "the zoom never arrived");
    if (!addon_)
        QSKIP("without the add-on the field of view is set at once");
    QVERIFY(largest <= change / 10.0);
    // Back where it was, at once.
    QVERIFY(link_->SetFieldOfView(*from, 0.0));
    QVERIFY(probe_.Frames(3, kReply));
}

void AddonCheck::fieldOfViewSetWithATowerMoveOutlastsTheViewSelection() {
    QVERIFY(WaitUntil([&] { return link_->towerViewNumber().has_value(); }, kReply));
    const int tower = *link_->towerViewNumber();
    // What FlightGear does itself: a field of view set on one view, then
    // another view selected.
    probe_.Set("/sim/current-view/view-number", "0");
    QVERIFY(probe_.Frames(3, kReply));
    probe_.Set(kFov, "33");
    QVERIFY(probe_.Frames(3, kReply));
    probe_.Set("/sim/current-view/view-number", std::to_string(tower));
    QVERIFY(probe_.Frames(3, kReply));
    const auto after = probe_.Number(kFov, kReply);
    const auto towerDefault =
        probe_.Number("/sim/current-view/config/default-field-of-view-deg", kReply);
    QVERIFY(after.has_value() && towerDefault.has_value());
    qInfo("field of view 33 on view 0, then view %d selected: %.2f (its default %.2f)", tower,
          *after, *towerDefault);

    // The link's order: tower move, view selection, field of view.
    probe_.Set("/sim/current-view/view-number", "0");
    QVERIFY(probe_.Frames(3, kReply));
    QVERIFY(WaitUntil([&] { return link_->completedPolls() > 2; }, kReply));
    const auto polls = link_->completedPolls();
    QVERIFY(WaitUntil([&] { return link_->completedPolls() > polls + 1; }, kReply));
    const SimPosition ufo = ReadAircraftPosition(*link_);
    const SimPosition cam = GreatCircleDestination(ufo, 80.0, 200.0);
    QVERIFY(link_->SetFieldOfView(21.5, 0.0));
    link_->PutTower(cam.LatDeg, cam.LonDeg, ReadAircraftAltitude(*link_) + 60.0);
    QVERIFY(probe_.Frames(4, kReply));
    QCOMPARE(probe_.Get("/sim/current-view/name", kReply).value_or("?"), std::string("Tower View"));
    const auto set = probe_.Number(kFov, kReply);
    QVERIFY(set.has_value());
    qInfo("field of view set with the tower move: %.2f after the selection", *set);
    QVERIFY(std::fabs(*set - 21.5) < 1e-6);
    QVERIFY(link_->SetFieldOfView(*towerDefault, 0.0));
    QVERIFY(probe_.Frames(2, kReply));
}

void AddonCheck::badRequestsAreCountedAndUnanswered() {
    if (!addon_)
        QSKIP("the add-on is not loaded");
    const auto before = probe_.Number(kRejected, kReply);
    QVERIFY(before.has_value());
    QVERIFY(probe_.Frames(2, kReply));
    const auto answerBefore = probe_.Get(kAnswer, kReply);
    QVERIFY(answerBefore.has_value());
    const std::vector<std::string> bad = {
        "hello",        "900001,nan,1", "900002,1e308,1",
        "900003,1,inf", "900004,91,0",  "900005,1,2,3",
        "x,1,2",        "900006.5,1,2", "900007,setprop(\"/a\",1),1"};
    for (const std::string& b : bad)
        probe_.Set(kRequest, b);
    const auto afterBad = probe_.Number(kRejected, kReply);
    QVERIFY(afterBad.has_value());
    QCOMPARE(*afterBad - *before, static_cast<double>(bad.size()));
    QCOMPARE(probe_.Get(kAnswer, kReply).value_or("?"), *answerBefore);
    // A flood of 10000 on a connection of its own: FlightGear reads so much
    // over several frames; the add-on takes at most its budget in each.
    FgProbe flood;
    QVERIFY(flood.Connect(config_.host, config_.port, 10s));
    for (int i = 0; i < 10000; ++i)
        flood.Set(kRequest, std::to_string(1000000 + i) + ",21.3,-157.9");
    const auto floodAsked = Clock::now();
    double ignored = 0;
    std::string answer;
    bool done = false;
    while (Clock::now() - floodAsked < 240s && !done) {
        const auto now = probe_.Get(std::vector<std::string>{kRejected, kAnswer}, kReply);
        QVERIFY2(now.has_value(), "FlightGear stopped answering");
        const double rejected = Number(now->at(0));
        QVERIFY2(!std::isnan(rejected), now->at(0).c_str());
        ignored = rejected - *afterBad;
        answer = now->at(1);
        done = answer.rfind("1009999,", 0) == 0 || ignored >= 10000;
        QCOMPARE(link_->GetSimStatus(), kSimRunning);
    }
    const auto taken = std::chrono::duration<double>(Clock::now() - floodAsked).count();
    qInfo("bad requests: %zu ignored and counted, answer left at '%s'; a flood of 10000: after "
          "%.0f s %s, %.0f ignored beyond the frame's budget, last answer '%s'",
          bad.size(), answerBefore->c_str(), taken, done ? "all read" : "still being read", ignored,
          answer.c_str());
    // FlightGear's property server reads a few dozen requests a frame from
    // one connection, so a flood reaches the add-on spread out, below its
    // budget; what matters here is that FlightGear and the link go on.
    QVERIFY(probe_.Frames(2, kReply));
    QCOMPARE(link_->GetSimStatus(), kSimRunning);
}

void AddonCheck::cleanupTestCase() {
    link_.reset();
}

} // namespace tessarin::flightgear

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    tessarin::flightgear::AddonCheck check;
    const int status = QTest::qExec(&check, argc, argv);
    return tessarin::flightgear::RunAddonLimitsCheck(argc, argv) | status;
}

#include "AddonCheck.moc"
