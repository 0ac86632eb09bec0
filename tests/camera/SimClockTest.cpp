// The simulator's frames and the wait for the terrain's answers, as the
// camera steps measure them.
#include "camera/SimClock.h"
#include "camera/ProbeWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace tessarin;

namespace {

using Clock = SimClock::Clock;
const Clock::time_point kT0{std::chrono::seconds(5000)};

Clock::time_point At(double seconds) {
    return kT0 +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

TEST(SimClock, TwoRepliesOfOneFrameAreOneFrame) {
    SimClock c;
    EXPECT_TRUE(c.Note(At(0.0), 100.0));
    // The second answer of that frame, a third of a second later.
    EXPECT_FALSE(c.Note(At(0.3), 100.0));
    EXPECT_FALSE(c.FrameSeconds().has_value());
    EXPECT_TRUE(c.Note(At(1.0), 101.0));
    EXPECT_DOUBLE_EQ(*c.FrameSeconds(), 1.0);
    // The same answer seen again is nothing new either.
    EXPECT_FALSE(c.Note(At(1.0), 101.0));
    EXPECT_EQ(c.LastSimSeconds(), 101.0);
}

// Frames a second apart on both clocks; then the answers of two frames come
// together, the first one late. Timed by arrival the second frame would be
// 0.05 s long; on the simulator's clock it is the second it is.
TEST(SimClock, BunchedRepliesKeepTheirFramesTime) {
    SimClock c;
    for (int i = 0; i <= 5; ++i)
        ASSERT_TRUE(c.Note(At(i), 10.0 + i));
    EXPECT_DOUBLE_EQ(*c.Rate(), 1.0);
    EXPECT_TRUE(c.Note(At(6.95), 16.0));
    EXPECT_TRUE(c.Note(At(7.0), 17.0));
    EXPECT_DOUBLE_EQ(*c.Rate(), 1.0);
    EXPECT_DOUBLE_EQ(*c.FrameSeconds(), 1.0);
}

TEST(SimClock, FramesOfFourSeconds) {
    struct Case {
        const char* what;
        double simPerFrame;
        double rate;
    };
    // FlightGear lets its clock step at most so far a frame: one that draws
    // a frame in 4 s and steps 1 s runs at a quarter of real time.
    const Case cases[] = {{"its clock keeps real time", 4.0, 1.0},
                          {"its clock steps a second a frame", 1.0, 0.25}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SimClock c;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(c.Note(At(4.0 * i), 50.0 + k.simPerFrame * i));
        EXPECT_DOUBLE_EQ(*c.Rate(), k.rate);
        EXPECT_DOUBLE_EQ(*c.FrameSeconds(), 4.0);
    }
}

TEST(SimClock, RateIsMeasuredOverTwoSecondsAtLeast) {
    SimClock c;
    c.Note(At(0.0), 0.0);
    c.Note(At(1.5), 1.5);
    EXPECT_FALSE(c.Rate().has_value());
    // Until then a frame counts real time.
    EXPECT_DOUBLE_EQ(*c.FrameSeconds(), 1.5);
    c.Note(At(2.5), 2.0);
    EXPECT_DOUBLE_EQ(*c.Rate(), 0.8);
}

TEST(SimClock, WithoutTheSimulatorsClockTheAnswersTell) {
    SimClock c;
    EXPECT_TRUE(c.Note(At(0.0), std::nullopt));
    EXPECT_TRUE(c.Note(At(4.0), std::nullopt));
    EXPECT_DOUBLE_EQ(*c.FrameSeconds(), 4.0);
    // Six seconds without an answer: a link that was down, not a frame.
    EXPECT_TRUE(c.Note(At(10.0), std::nullopt));
    EXPECT_DOUBLE_EQ(*c.FrameSeconds(), 4.0);
    EXPECT_FALSE(c.Rate().has_value());
}

TEST(SimClock, ASimulatorStartedAgainStartsTheRateAgain) {
    SimClock c;
    for (int i = 0; i < 4; ++i)
        c.Note(At(i), 1000.0 + 0.5 * i);
    EXPECT_DOUBLE_EQ(*c.Rate(), 0.5);
    EXPECT_TRUE(c.Note(At(4.0), 3.0));
    EXPECT_FALSE(c.Rate().has_value());
    EXPECT_TRUE(c.Note(At(6.0), 5.0));
    EXPECT_DOUBLE_EQ(*c.Rate(), 1.0);
}

TEST(ProbeWait, BeforeAnyAnswerTwoSecondsAndAFrame) {
    ProbeWait w;
    EXPECT_EQ(w.WaitMs(14000, std::nullopt), 2000);
    EXPECT_EQ(w.WaitMs(14000, 4.0), 6000);
    EXPECT_EQ(w.WaitMs(1500, 4.0), 1500) << "never past the interval";
    EXPECT_EQ(w.WaitMs(0, 4.0), 0);
    EXPECT_FALSE(w.Percentile90().has_value());
    // Expected: a frame, as the answers come about a frame later.
    EXPECT_DOUBLE_EQ(w.ExpectedSeconds(14000, 4.0), 4.0);
    EXPECT_DOUBLE_EQ(w.ExpectedSeconds(3000, 4.0), 3.0);
}

TEST(ProbeWait, TheNinetiethPercentileOfTheLastAnswersAndAFrame) {
    ProbeWait w;
    for (int i = 0; i < 9; ++i)
        w.Answered(1.0);
    w.Answered(5.0);
    // Nearest rank: the 9th of 10.
    EXPECT_EQ(w.Percentile90(), 1.0);
    EXPECT_EQ(w.WaitMs(14000, 0.5), 1500);
    w.Answered(5.0);
    w.Answered(1.0);
    // The 11th of 12.
    EXPECT_EQ(w.Percentile90(), 5.0);
    EXPECT_EQ(w.WaitMs(14000, 0.5), 5500);
    EXPECT_EQ(w.WaitMs(5000, 0.5), 5000);
    EXPECT_DOUBLE_EQ(w.ExpectedSeconds(14000, 0.5), 5.0);
}

TEST(ProbeWait, OnlyTheLastAnswersCount) {
    ProbeWait w;
    for (std::size_t i = 0; i < ProbeWait::kKept; ++i)
        w.Answered(9.0);
    for (std::size_t i = 0; i < ProbeWait::kKept; ++i)
        w.Answered(0.25);
    EXPECT_EQ(w.Percentile90(), 0.25);
    EXPECT_EQ(w.WaitMs(14000, std::nullopt), 250);
}

// Answers that did not come within a wait of 2 s count as 3 s each, so the
// next wait is 3 s and a frame; one late answer among many does not move it.
TEST(ProbeWait, MissedAnswersMakeTheNextWaitLonger) {
    ProbeWait w;
    w.Missed(34, 2.0);
    EXPECT_EQ(w.Percentile90(), 3.0);
    EXPECT_EQ(w.WaitMs(14000, 1.0), 4000);
    ProbeWait some;
    for (int i = 0; i < 33; ++i)
        some.Answered(1.0);
    some.Missed(1, 2.0);
    EXPECT_EQ(some.Percentile90(), 1.0);
}
