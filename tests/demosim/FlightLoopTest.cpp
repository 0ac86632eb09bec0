#include "demosim/FlightLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace tessarin::demosim;

namespace {

constexpr double kStep = 0.5; // seconds between samples

// One pass round the loop, sampled every half second.
class FlightLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loop_ = new FlightLoop(Narita());
        for (double t = 0.0; t < loop_->DurationSec(); t += kStep) {
            samples_.push_back(loop_->At(t));
        }
    }
    static void TearDownTestSuite() {
        delete loop_;
        loop_ = nullptr;
        samples_.clear();
    }

    static EastNorth Local(LatLon p) { return loop_->Frame().ToLocal(p); }
    static double Metres(LatLon a, LatLon b) {
        EastNorth x = Local(a);
        EastNorth y = Local(b);
        return std::hypot(x.east - y.east, x.north - y.north);
    }
    static double HeadingChange(double from, double to) {
        double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
        return d;
    }
    // Longest run of samples (in seconds) for which `pred` holds.
    template <typename Pred> static double LongestRun(Pred pred) {
        double best = 0.0;
        double run = 0.0;
        for (std::size_t i = 1; i < samples_.size(); ++i) {
            run = pred(samples_[i - 1], samples_[i]) ? run + kStep : 0.0;
            best = std::max(best, run);
        }
        return best;
    }

    static FlightLoop* loop_;
    static std::vector<AircraftState> samples_;
};

FlightLoop* FlightLoopTest::loop_ = nullptr;
std::vector<AircraftState> FlightLoopTest::samples_;

TEST_F(FlightLoopTest, ReachesEveryPhaseInOrder) {
    std::vector<FlightPhase> order;
    for (const AircraftState& s : samples_) {
        if (order.empty() || order.back() != s.phase) {
            order.push_back(s.phase);
        }
    }
    using P = FlightPhase;
    std::vector<FlightPhase> expected{P::LineUp,  P::TakeoffRoll, P::InitialClimb, P::Climb,
                                      P::Cruise,  P::Turn,        P::Descent,      P::Turn,
                                      P::Base,    P::Turn,        P::Approach,     P::Flare,
                                      P::Rollout, P::Taxi,        P::TurnAround};
    EXPECT_EQ(order, expected);
}

TEST_F(FlightLoopTest, TakesAboutAQuarterOfAnHour) {
    EXPECT_GT(loop_->DurationSec(), 12 * 60.0);
    EXPECT_LT(loop_->DurationSec(), 25 * 60.0);
}

TEST_F(FlightLoopTest, MovesSmoothlyAndJoinsUpRoundTheLoop) {
    double duration = loop_->DurationSec();
    std::vector<double> times;
    for (double t = 0.0; t < duration; t += kStep) {
        times.push_back(t);
    }
    times.push_back(duration - 0.25);
    times.push_back(duration + 0.25); // over the join into the next round
    for (std::size_t i = 1; i < times.size(); ++i) {
        AircraftState a = loop_->At(times[i - 1]);
        AircraftState b = loop_->At(times[i]);
        double dt = times[i] - times[i - 1];
        double maxMove = std::max(a.groundspeedKt, b.groundspeedKt) * kKnotsToMps * dt + 0.5;
        ASSERT_LE(Metres(a.position, b.position), maxMove) << "at t=" << times[i];
        ASSERT_LE(std::abs(b.altitudeFt - a.altitudeFt), 60.0 * dt) << "at t=" << times[i];
        ASSERT_LE(std::abs(HeadingChange(a.headingDeg, b.headingDeg)), 8.0 * dt + 0.01)
            << "at t=" << times[i];
    }
    AircraftState start = loop_->At(0.0);
    AircraftState again = loop_->At(duration);
    EXPECT_LT(Metres(start.position, again.position), 0.01);
    EXPECT_NEAR(start.headingDeg, again.headingDeg, 1e-6);
}

TEST_F(FlightLoopTest, FliesAtAirlinerSpeedsAndAltitudes) {
    double maxSpeed = 0.0;
    double maxAlt = 0.0;
    double rotateSpeed = 0.0;
    for (const AircraftState& s : samples_) {
        maxSpeed = std::max(maxSpeed, s.groundspeedKt);
        maxAlt = std::max(maxAlt, s.altitudeFt);
        EXPECT_GE(s.altitudeFt, Narita().elevationFt - 1e-9);
        EXPECT_LE(s.groundspeedKt, 300.0);
        if (s.phase == FlightPhase::TakeoffRoll) {
            rotateSpeed = s.groundspeedKt;
        }
        if (s.phase == FlightPhase::Approach) {
            EXPECT_GE(s.groundspeedKt, 140.0);
            EXPECT_LE(s.groundspeedKt, 200.0);
        }
        if (s.onGround) {
            EXPECT_DOUBLE_EQ(s.altitudeFt, Narita().elevationFt);
            EXPECT_LE(s.groundspeedKt, 160.0);
        }
    }
    EXPECT_GE(maxSpeed, 250.0);
    EXPECT_GE(maxAlt, 5000.0);
    EXPECT_LE(maxAlt, 12000.0);
    EXPECT_GE(rotateSpeed, 140.0);
}

TEST_F(FlightLoopTest, StaysOnTheRunwayWhileOnTheGround) {
    const Runway& runway = Narita().runways[0];
    EastNorth a = Local(runway.low.threshold);
    EastNorth b = Local(runway.high.threshold);
    double length = std::hypot(b.east - a.east, b.north - a.north);
    double ux = (b.east - a.east) / length;
    double uy = (b.north - a.north) / length;
    for (const AircraftState& s : samples_) {
        if (!s.onGround) {
            continue;
        }
        EastNorth p = Local(s.position);
        double along = (p.east - a.east) * ux + (p.north - a.north) * uy;
        double across = -(p.east - a.east) * uy + (p.north - a.north) * ux;
        EXPECT_GE(along, 0.0);
        EXPECT_LE(along, length);
        EXPECT_LE(std::abs(across), runway.widthM / 2);
    }
}

TEST_F(FlightLoopTest, HeadingFollowsTheTrack) {
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        const AircraftState& a = samples_[i - 1];
        const AircraftState& b = samples_[i];
        if (a.groundspeedKt < 20.0 || a.phase != b.phase) {
            continue;
        }
        EastNorth p = Local(a.position);
        EastNorth q = Local(b.position);
        double track = BearingDeg(q.east - p.east, q.north - p.north);
        double mid = a.headingDeg + HeadingChange(a.headingDeg, b.headingDeg) / 2.0;
        ASSERT_LE(std::abs(HeadingChange(mid, track)), 1.0) << "sample " << i;
    }
}

TEST_F(FlightLoopTest, ClimbRateMatchesTheAltitudeChange) {
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        const AircraftState& a = samples_[i - 1];
        const AircraftState& b = samples_[i];
        if (a.phase != b.phase) {
            continue;
        }
        double measured = (b.altitudeFt - a.altitudeFt) / kStep;
        double told = (a.verticalSpeedFps + b.verticalSpeedFps) / 2.0;
        ASSERT_NEAR(measured, told, 1.0) << "sample " << i;
    }
}

// The automatic camera has three ways of placing itself; the flight gives each
// of them long enough to be seen.
TEST_F(FlightLoopTest, StaysNearAndLowAtTheTowerForAWhile) {
    const Airport& field = Narita();
    double seconds = LongestRun([&](const AircraftState&, const AircraftState& s) {
        return Metres(s.position, field.tower) < 2.0 * 1852.0 &&
               s.altitudeFt - field.elevationFt < 1000.0;
    });
    EXPECT_GE(seconds, 60.0);
}

TEST_F(FlightLoopTest, FliesALongStraightLeg) {
    double seconds = LongestRun([&](const AircraftState& a, const AircraftState& b) {
        return !a.onGround && std::abs(HeadingChange(a.headingDeg, b.headingDeg)) < 1e-6;
    });
    EXPECT_GE(seconds, 150.0);
}

TEST_F(FlightLoopTest, TurnsBothWaysBankedLikeAnAirliner) {
    double right = LongestRun([&](const AircraftState& a, const AircraftState& b) {
        return HeadingChange(a.headingDeg, b.headingDeg) > 1.5 * kStep && !b.onGround;
    });
    double left = LongestRun([&](const AircraftState& a, const AircraftState& b) {
        return HeadingChange(a.headingDeg, b.headingDeg) < -1.5 * kStep && !b.onGround;
    });
    EXPECT_GE(right, 60.0);
    EXPECT_GE(left, 30.0);
    double maxBank = 0.0;
    for (const AircraftState& s : samples_) {
        maxBank = std::max(maxBank, std::abs(s.rollDeg));
    }
    EXPECT_GE(maxBank, 15.0);
    EXPECT_LE(maxBank, 30.0);
}

TEST_F(FlightLoopTest, PhasesHaveJapaneseLabels) {
    std::set<std::string> labels;
    for (const AircraftState& s : samples_) {
        labels.insert(PhaseLabel(s.phase));
    }
    EXPECT_EQ(labels.size(), 13u);
    EXPECT_EQ(labels.count(""), 0u);
}

} // namespace
