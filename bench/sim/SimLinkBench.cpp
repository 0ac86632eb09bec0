// The property link's cost to its callers and the freshness of its snapshot.
//
// CameraStep/*: the reads and the PutTower of one camera step, through the
// link (served from its snapshot) and through an in-memory fake; reported as
// the link's time over the fake's.
// SnapshotAge/* and BareRoundTrip/*: against the demo simulator on loopback,
// the age of the link's snapshot at a random moment (since the batch behind
// it was written) over one bare get/reply round trip at a random moment,
// for several simulator frame times.
#include "sim/PropertyLink.h"
#include "sim/Readers.h"
#include "tests/sim/LinkTestSupport.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>

using namespace tessarin;
using namespace tessarin::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The kind of fake the program's tests use: simulator memory in maps.
class MemoryLink final : public FSLink {
public:
    MemoryLink() {
        qwords[offsets::AircraftLat] = {0, 3900000};
        qwords[offsets::AircraftLon] = {0, 1674000000};
        qwords[offsets::AircraftAlt] = {0, 1000};
        dwords[offsets::AircraftHeading] = 0x40000000u;
        words[offsets::GroundSpeed] = 250;
    }
    std::map<std::uint32_t, dbdword> qwords;
    std::map<std::uint32_t, std::uint32_t> dwords;
    std::map<std::uint32_t, std::uint16_t> words;
    SimPosition tower;
    void PutTower(double lat, double lon, double alt) override { tower = {lat, lon, alt}; }
    dbdword GetdbDWORD(std::uint32_t o) override { return qwords[o]; }
    std::uint32_t GetDW(std::uint32_t o) override { return dwords[o]; }
    std::uint16_t GetWORD(std::uint32_t o) override { return words[o]; }
};

// What one camera step asks of the simulator.
void CameraStep(FSLink& link, double& sink, int i) {
    const SimPosition p = ReadAircraftPosition(link);
    const double alt = ReadAircraftAltitude(link);
    const double heading = ReadAircraftHeading(link);
    const auto speed = static_cast<std::int16_t>(link.GetWORD(offsets::GroundSpeed));
    link.PutTower(p.LatDeg + 0.01 + i * 1e-9, p.LonDeg - 0.01, alt + 300.0);
    sink += p.LatDeg + alt + heading + speed;
}

constexpr int kStepsPerIteration = 100;

void RunEvents(std::chrono::milliseconds ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_CameraStepFake(benchmark::State& state) {
    MemoryLink link;
    double sink = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kStepsPerIteration; ++i)
            CameraStep(link, sink, i);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    benchmark::DoNotOptimize(sink);
}

void BM_CameraStepLink(benchmark::State& state) {
    EnsureCoreApplication();
    FakePropertyServer server;
    server.listen();
    server.values = {
        {"/position/latitude-deg", "35.7647"},  {"/position/longitude-deg", "140.3864"},
        {"/position/altitude-ft", "3500"},      {"/orientation/heading-deg", "337"},
        {"/sim/tower/latitude-deg", "35.7720"}, {"/sim/tower/longitude-deg", "140.3929"},
        {"/sim/tower/altitude-ft", "200"},      {"/velocities/groundspeed-kt", "180"}};
    SimLinkConfig c;
    c.port = server.port();
    PropertyLink link(c);
    link.start();
    if (!WaitUntil([&] { return link.GetSimStatus() == kSimRunning; }, 10s)) {
        state.SkipWithError("link did not connect");
        return;
    }
    double sink = 0;
    int iteration = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kStepsPerIteration; ++i)
            CameraStep(link, sink, i);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        // Let the socket carry the sets away now and then, outside the timing.
        if (++iteration % 50 == 0)
            RunEvents(1ms);
        if (link.GetSimStatus() != kSimRunning) {
            state.SkipWithError("link lost the server");
            break;
        }
    }
    benchmark::DoNotOptimize(sink);
}

// One demo simulator per frame time, started on first use.
DemoSimProcess* DemoSim(int frameMs) {
#ifdef TESSARIN_DEMOSIM
    static std::map<int, std::unique_ptr<DemoSimProcess>> sims;
    auto& sim = sims[frameMs];
    if (!sim) {
        sim = std::make_unique<DemoSimProcess>(TESSARIN_DEMOSIM);
        if (!sim->start(0, {"--frame-ms", std::to_string(frameMs)}))
            return nullptr;
    }
    return sim.get();
#else
    (void)frameMs;
    return nullptr;
#endif
}

std::mt19937& Random() {
    static std::mt19937 r(4711);
    return r;
}

void BM_SnapshotAge(benchmark::State& state) {
    EnsureCoreApplication();
    DemoSimProcess* sim = DemoSim(static_cast<int>(state.range(0)));
    if (sim == nullptr) {
        state.SkipWithError("demo simulator not available");
        return;
    }
    SimLinkConfig c;
    c.port = sim->port();
    PropertyLink link(c);
    link.start();
    if (!WaitUntil([&] { return link.completedPolls() >= 3; }, 10s)) {
        state.SkipWithError("link did not poll");
        return;
    }
    std::uniform_int_distribution<int> wait(0, 60);
    double roundTrips = 0;
    double sinceAnswer = 0;
    for (auto _ : state) {
        RunEvents(std::chrono::milliseconds(wait(Random())));
        const auto now = Clock::now();
        const auto age = now - link.snapshotRequestedAt();
        roundTrips +=
            std::chrono::duration<double>(link.snapshotAnsweredAt() - link.snapshotRequestedAt())
                .count();
        sinceAnswer += std::chrono::duration<double>(now - link.snapshotAnsweredAt()).count();
        state.SetIterationTime(std::chrono::duration<double>(age).count());
    }
    const double n = static_cast<double>(state.iterations());
    // The link's own batch round trip, and the age counted from the answer
    // (when the simulator read the values out) instead of from the request.
    state.counters["batch_rtt_ms"] = benchmark::Counter(roundTrips * 1000.0 / n);
    state.counters["since_answer_ms"] = benchmark::Counter(sinceAnswer * 1000.0 / n);
}

void BM_BareRoundTrip(benchmark::State& state) {
    EnsureCoreApplication();
    DemoSimProcess* sim = DemoSim(static_cast<int>(state.range(0)));
    if (sim == nullptr) {
        state.SkipWithError("demo simulator not available");
        return;
    }
    PlainClient client;
    if (!client.connectTo(sim->port(), 10s) || !client.get("/position/latitude-deg", 10s)) {
        state.SkipWithError("cannot reach the demo simulator");
        return;
    }
    std::uniform_int_distribution<int> wait(0, 60);
    for (auto _ : state) {
        RunEvents(std::chrono::milliseconds(wait(Random())));
        const auto t0 = Clock::now();
        const auto reply = client.get("/position/latitude-deg", 10s);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!reply) {
            state.SkipWithError("no reply");
            break;
        }
    }
}

BENCHMARK(BM_CameraStepFake)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_CameraStepLink)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_SnapshotAge)
    ->UseManualTime()
    ->Iterations(150)
    ->Arg(0)
    ->Arg(16)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRoundTrip)
    ->UseManualTime()
    ->Iterations(150)
    ->Arg(0)
    ->Arg(16)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);

// Prints the usual table and remembers each run's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.iterations == 0)
                continue;
            seconds[r.benchmark_name()] =
                r.real_accumulated_time / static_cast<double>(r.iterations);
        }
    }
};

void PrintRatio(const RatioReporter& rep, const std::string& what, const std::string& over,
                const char* label, double goal) {
    const auto a = rep.seconds.find(what);
    const auto b = rep.seconds.find(over);
    if (a == rep.seconds.end() || b == rep.seconds.end() || b->second <= 0)
        return;
    const double ratio = a->second / b->second;
    std::printf("%-44s %8.2f  (goal <= %.1f: %s)\n", label, ratio, goal,
                ratio <= goal ? "met" : "not met");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios in this run:\n");
    PrintRatio(reporter, "BM_CameraStepLink/min_time:0.500/manual_time",
               "BM_CameraStepFake/min_time:0.500/manual_time", "camera step, link / in-memory fake",
               1.5);
    for (const char* frame : {"0", "16", "50", "100"}) {
        const std::string suffix = std::string("/") + frame + "/iterations:150/manual_time";
        PrintRatio(reporter, "BM_SnapshotAge" + suffix, "BM_BareRoundTrip" + suffix,
                   (std::string("snapshot age / bare round trip, frame ") + frame + " ms").c_str(),
                   2.0);
    }
    benchmark::Shutdown();
    return 0;
}
