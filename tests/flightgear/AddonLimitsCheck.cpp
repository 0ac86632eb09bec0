// Tessarin's FlightGear add-on at its limits, against a running FlightGear
// started by scripts/test-flightgear: its reload, the fields of view it
// refuses, its refusal count past 2^31, and another client's answers in the
// one answer property every client shares.
#include "tests/flightgear/AddonLimitsCheck.h"
#include "settings/AppSettings.h"
#include "sim/AddonProtocol.h"
#include "sim/PropertyLink.h"
#include "sim/Readers.h"
#include "sim/SimLinkConfig.h"
#include "tests/flightgear/EventWait.h"
#include "tests/flightgear/FgProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>

namespace tessarin::flightgear {
namespace {

using namespace std::chrono_literals;

constexpr auto kReply = 60s;
const std::string kBase = "/addons/by-id/org.tessarin.Link";
const std::string kRejected(addon::kRejectedPath);
const std::string kAnswer(addon::kTerrainAnswerPath);
const std::string kRequest(addon::kTerrainRequestPath);
const std::string kZoom(addon::kZoomRequestPath);
const std::string kFov = "/sim/current-view/field-of-view";
// FlightGear's log, where scripts/try-flightgear writes it.
const char* const kLog = "fgfs.log";

// FlightGear's log from byte `from` on.
QByteArray LogFrom(qint64 from) {
    QFile f(kLog);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return {};
    return f.readAll();
}

// The values FlightGear's --trace-write logged for the add-on's protocol, in
// order ("TRACE: Write node ...protocol[0], value "1"").
std::string ProtocolWrites(const QByteArray& log) {
    const QByteArray mark = "org.tessarin.Link[0]/addon-devel[0]/protocol[0], value \"";
    std::string out;
    for (qsizetype at = log.indexOf(mark); at >= 0; at = log.indexOf(mark, at + 1))
        out += log.at(at + mark.size());
    return out;
}

} // namespace

class AddonLimitsCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void reloadLeavesNoListenerBehind();
    void fieldsOfViewOutsideTheViewRangeAreRefused();
    void refusalsAreCountedPastTwoToTheThirtyFirst();
    void anotherClientsAnswersAreNotTaken();

private:
    double Rejected() { return probe_.Number(kRejected, kReply).value_or(std::nan("")); }
    // Whether the field of view reaches `deg` within some frames: a zoom at
    // once lands at FlightGear's next update of its interpolations.
    bool FieldOfViewBecomes(double deg) {
        for (int frame = 0; frame < 20; ++frame) {
            if (probe_.Number(kFov, kReply) == deg)
                return true;
        }
        return false;
    }

    SimLinkConfig config_;
    FgProbe probe_;
};

void AddonLimitsCheck::initTestCase() {
    QVERIFY2(QFileInfo::exists(kSettingsFileName),
             "run this from the working folder that scripts/test-flightgear prepares");
    config_ = LoadSimLinkConfig(kSettingsFileName);
    QVERIFY(probe_.Connect(config_.host, config_.port, 10s));
    if (probe_.Get(std::string(addon::kProtocolPath), kReply).value_or("") != "1")
        QSKIP("the add-on is not loaded");
}

void AddonLimitsCheck::reloadLeavesNoListenerBehind() {
    QVERIFY2(QFileInfo::exists(kLog), "FlightGear's log is not in the working folder");
    const qint64 logBefore = QFileInfo(kLog).size();
    probe_.Set(kBase + "/reload", "true");
    QVERIFY(probe_.Frames(3, kReply));
    QVERIFY(WaitUntil([&] { return ProtocolWrites(LogFrom(logBefore)).size() >= 2; }, kReply));
    const QByteArray log = LogFrom(logBefore);
    const std::string writes = ProtocolWrites(log);
    qInfo("reload: protocol written %s; %s", writes.c_str(),
          log.contains("removelistener()") ? "removelistener() failed" : "no listener error");
    QVERIFY2(!log.contains("removelistener() with invalid listener id"), log.constData());
    // Set back to 0 by the unload, and to 1 once it runs again.
    QCOMPARE(writes, std::string("01"));
    // FlightGear's module counts what it tracks: the two listeners and the
    // timer of the new run, none of the old one.
    QCOMPARE(probe_.Number(kBase + "/listeners", kReply).value_or(-1), 2.0);
    QCOMPARE(probe_.Number(kBase + "/timers", kReply).value_or(-1), 1.0);
    // One listener heard a request: one refusal, one answer.
    const double before = Rejected();
    probe_.Set(kRequest, "hello");
    QCOMPARE(Rejected(), before + 1);
    probe_.Set(kRequest, "917,21.3,-157.9");
    QVERIFY(probe_.Get(kAnswer, kReply).value_or("").rfind("917,", 0) == 0);
}

void AddonLimitsCheck::fieldsOfViewOutsideTheViewRangeAreRefused() {
    const auto from = probe_.Number(kFov, kReply);
    QVERIFY(from.has_value());
    // A field of view of its own, at once: that also ends a zoom on its way.
    const double start = 40.0;
    probe_.Set(kZoom, "920,40,0");
    QVERIFY(FieldOfViewBecomes(start));
    const double before = Rejected();
    // Beyond FlightGear's own view range, 1 to 120 degrees.
    for (const char* r : {"921,150,0", "922,0.5,0", "923,120.000001,0", "924,0.999999,0"}) {
        probe_.Set(kZoom, r);
        QVERIFY(probe_.Frames(2, kReply));
        QCOMPARE(probe_.Number(kFov, kReply).value_or(-1), start);
    }
    QCOMPARE(Rejected(), before + 4);
    // Its ends are taken. A view of 120 degrees holds so much scenery that a
    // frame drawn in software takes minutes: the scenery is left out here.
    probe_.DrawScenery(false);
    for (double deg : {120.0, 1.0}) {
        probe_.Set(kZoom, "925," + std::to_string(deg) + ",0");
        QVERIFY(FieldOfViewBecomes(deg));
    }
    probe_.DrawScenery(true);
    QCOMPARE(Rejected(), before + 4);
    qInfo("fields of view 150, 0.5, 120.000001 and 0.999999 refused and counted; 120 and 1 taken");
    // Back where it was; nothing after waits for it.
    probe_.Set(kZoom, "926," + std::to_string(*from) + ",0");
}

void AddonLimitsCheck::refusalsAreCountedPastTwoToTheThirtyFirst() {
    probe_.Set(kRejected, "2147483647");
    probe_.Set(kRequest, "hello");
    const double after = Rejected();
    qInfo("refusals counted on from 2147483647: %.0f", after);
    QCOMPARE(after, 2147483648.0);
}

// A second client spends the add-on's budget of a frame and leaves an answer
// with id 1, 2, ... 8 in the answer property, the ids every program's probes
// once started with; in the same frame the link asks. FlightGear reads about
// 4 KB a frame from each connection: the budget's 64 requests take two. They
// connect before the link, so that FlightGear reads them first in a frame.
void AddonLimitsCheck::anotherClientsAnswersAreNotTaken() {
    FgProbe spend[2];
    for (FgProbe& s : spend)
        QVERIFY(s.Connect(config_.host, config_.port, 10s));
    PropertyLink link(config_);
    link.start();
    QVERIFY(WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, kReply));
    QVERIFY(link.addonFound().value_or(false));
    const SimPosition ufo = ReadAircraftPosition(link);
    const int rounds = 8;
    int taken = 0;
    const std::uint64_t strayBefore = link.strayTerrainAnswers();
    for (int k = 1; k <= rounds; ++k) {
        QVERIFY(probe_.Frames(1, kReply));
        for (FgProbe& s : spend) {
            for (int i = 0; i < addon::kMaxTerrainPerFrame / 2 + 1; ++i)
                s.Set(kRequest, "x");
        }
        spend[1].Set(kAnswer, std::to_string(k) + ",4321.000");
        std::optional<double> feet;
        bool done = false;
        QVERIFY(link.ProbeTerrain(ufo.LatDeg, ufo.LonDeg, [&](std::optional<double> ft) {
            feet = ft;
            done = true;
        }));
        QVERIFY(WaitUntil([&] { return done; }, kReply));
        if (feet && std::fabs(*feet * 0.3048 - 4321.0) < 0.01)
            ++taken;
    }
    const std::uint64_t stray = link.strayTerrainAnswers() - strayBefore;
    qInfo("another client's answers with ids 1 to %d in the frames of %d probes: %d taken, %llu "
          "read and dropped as not asked for",
          rounds, rounds, taken, static_cast<unsigned long long>(stray));
    QCOMPARE(taken, 0);
    // The link did read the other client's answers: the rounds met as meant
    // (one may straddle a frame).
    QVERIFY(stray >= static_cast<std::uint64_t>(rounds - 2));
}

int RunAddonLimitsCheck(int argc, char** argv) {
    AddonLimitsCheck check;
    return QTest::qExec(&check, argc, argv);
}

} // namespace tessarin::flightgear

#include "AddonLimitsCheck.moc"
