#include "demosim/SimWorld.h"
#include "demosim/PropsSession.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

using namespace tessarin::demosim;

namespace {

class SimWorldTest : public ::testing::Test {
protected:
    std::string Client(const std::string& commands) {
        session.Receive(commands);
        return session.TakeOutput();
    }
    void StepSeconds(double seconds) {
        for (double done = 0.0; done < seconds; done += 0.04) {
            world.Step(0.04);
        }
    }

    PropertyTree tree;
    SimWorld world{tree};
    PropsSession session{tree};
};

TEST_F(SimWorldTest, StartsReadyOnTheRunwayWithTheTowerAtTheAirport) {
    const Airport& field = Narita();
    EXPECT_TRUE(tree.GetBool("/sim/fdm-initialized"));
    EXPECT_FALSE(tree.GetBool("/sim/freeze/master"));
    EXPECT_TRUE(tree.GetBool("/sim/tower/auto-position"));
    EXPECT_EQ(tree.GetDouble("/sim/tower/latitude-deg"), field.tower.lat);
    EXPECT_EQ(tree.GetDouble("/sim/tower/longitude-deg"), field.tower.lon);
    EXPECT_EQ(tree.GetDouble("/sim/tower/altitude-ft"), field.TowerAltitudeFt());
    EXPECT_EQ(tree.GetDouble("/position/altitude-ft"), field.elevationFt);
    EXPECT_EQ(world.Phase(), FlightPhase::LineUp);
    EXPECT_EQ(Client("get /sim/current-view/view-number\r\n"),
              "/sim/current-view/view-number = '0' (int)\r\n/> ");
}

TEST_F(SimWorldTest, FliesTheLoopIntoTheProperties) {
    StepSeconds(60.0);
    AircraftState expected = world.Loop().At(world.LoopTime());
    EXPECT_NEAR(world.LoopTime(), 60.0, 0.05);
    EXPECT_EQ(tree.GetDouble("/position/latitude-deg"), expected.position.lat);
    EXPECT_EQ(tree.GetDouble("/position/longitude-deg"), expected.position.lon);
    EXPECT_EQ(tree.GetDouble("/position/altitude-ft"), expected.altitudeFt);
    EXPECT_EQ(tree.GetDouble("/orientation/heading-deg"), expected.headingDeg);
    EXPECT_EQ(tree.GetDouble("/velocities/groundspeed-kt"), expected.groundspeedKt);
    EXPECT_EQ(tree.GetDouble("/velocities/airspeed-kt"), expected.airspeedKt);
    EXPECT_GT(expected.groundspeedKt, 100.0);
}

TEST_F(SimWorldTest, FreezeStopsTheFlightAndKeepsWhatAClientSets) {
    StepSeconds(30.0);
    double frozenAt = world.LoopTime();
    EXPECT_EQ(Client("data\r\nset /sim/freeze/master true\r\n"
                     "set /position/latitude-deg 35.123456789\r\n"
                     "set /position/longitude-deg -139.5\r\n"
                     "set /position/altitude-ft 2500.5\r\n"
                     "set /orientation/heading-deg 271.25\r\n"
                     "set /velocities/groundspeed-kt 123\r\n"
                     "set /velocities/airspeed-kt 111\r\n"),
              "");
    StepSeconds(20.0);
    EXPECT_TRUE(world.Frozen());
    EXPECT_EQ(world.LoopTime(), frozenAt);
    EXPECT_EQ(Client("get /position/latitude-deg\r\nget /position/longitude-deg\r\n"
                     "get /position/altitude-ft\r\nget /orientation/heading-deg\r\n"
                     "get /velocities/groundspeed-kt\r\nget /velocities/airspeed-kt\r\n"),
              "35.12345679\r\n-139.5\r\n2500.5\r\n271.25\r\n123\r\n111\r\n");
    AircraftView seen = world.Aircraft();
    EXPECT_TRUE(seen.valid);
    EXPECT_EQ(seen.position.lat, 35.123456789);
    EXPECT_EQ(seen.headingDeg, 271.25);

    // Unfrozen, the flight goes on from where it stopped.
    Client("set /sim/freeze/master false\r\n");
    world.Step(0.04);
    EXPECT_NEAR(world.LoopTime(), frozenAt + 0.04, 1e-9);
    EXPECT_EQ(tree.GetDouble("/position/latitude-deg"),
              world.Loop().At(world.LoopTime()).position.lat);
}

TEST_F(SimWorldTest, SettingThePositionWhileFlyingIsOverwritten) {
    Client("set /position/latitude-deg 10\r\n");
    world.Step(0.04);
    EXPECT_NEAR(tree.GetDouble("/position/latitude-deg"), Narita().runways[0].low.threshold.lat,
                0.01);
}

TEST_F(SimWorldTest, TowerReturnsToTheAirportWhileAutoPositionIsOn) {
    Client("data\r\nset /sim/tower/latitude-deg 36\r\nset /sim/tower/altitude-ft 900\r\n");
    world.Step(0.04);
    EXPECT_EQ(tree.GetDouble("/sim/tower/latitude-deg"), Narita().tower.lat);
    EXPECT_EQ(tree.GetDouble("/sim/tower/altitude-ft"), Narita().TowerAltitudeFt());
}

TEST_F(SimWorldTest, TowerStaysWhereSetWithoutAutoPosition) {
    Client("data\r\nset /sim/tower/auto-position false\r\n"
           "set /sim/tower/latitude-deg 35.8\r\nset /sim/tower/longitude-deg 140.5\r\n"
           "set /sim/tower/altitude-ft 1200\r\n");
    StepSeconds(5.0);
    TowerEye eye = world.Tower();
    EXPECT_FALSE(eye.autoPosition);
    EXPECT_TRUE(eye.valid);
    EXPECT_EQ(eye.position.lat, 35.8);
    EXPECT_EQ(eye.position.lon, 140.5);
    EXPECT_EQ(eye.altitudeFt, 1200.0);
    EXPECT_EQ(Client("get /sim/tower/auto-position\r\n"), "false\r\n");

    Client("set /sim/tower/auto-position true\r\n");
    world.Step(0.04);
    EXPECT_EQ(world.Tower().position.lat, Narita().tower.lat);
}

TEST_F(SimWorldTest, NonNumbersFromClientsMarkTheAircraftUnusable) {
    Client("data\r\nset /sim/freeze/master true\r\nset /position/latitude-deg nan\r\n");
    world.Step(0.04);
    EXPECT_TRUE(std::isnan(tree.GetDouble("/position/latitude-deg")));
    EXPECT_FALSE(world.Aircraft().valid);
    Client("set /position/latitude-deg 95\r\n");
    EXPECT_FALSE(world.Aircraft().valid);
    Client("set /position/latitude-deg 35\r\n");
    EXPECT_TRUE(world.Aircraft().valid);
}

TEST_F(SimWorldTest, IgnoresStrangeTimeSteps) {
    world.Step(-5.0);
    world.Step(std::nan(""));
    EXPECT_EQ(world.LoopTime(), 0.0);
    world.Step(world.Loop().DurationSec() + 1.0);
    EXPECT_NEAR(world.LoopTime(), 1.0, 1e-6);
}

// FlightGear's clock counts every frame, frozen or not (as measured: 3 s
// frozen move /sim/time/elapsed-sec on by 3 s).
TEST_F(SimWorldTest, TheClockCountsEveryStepFrozenOrNot) {
    PropNode* elapsed = tree.Get("/sim/time/elapsed-sec");
    ASSERT_NE(elapsed, nullptr);
    EXPECT_EQ(elapsed->DoubleValue(), 0.0);
    world.Step(0.25);
    world.Step(0.5);
    EXPECT_DOUBLE_EQ(elapsed->DoubleValue(), 0.75);
    Client("set /sim/freeze/master true\r\n");
    world.Step(1.0);
    EXPECT_DOUBLE_EQ(elapsed->DoubleValue(), 1.75);
    EXPECT_DOUBLE_EQ(world.LoopTime(), 0.75);
    world.Step(-1.0);
    world.Step(std::nan(""));
    EXPECT_DOUBLE_EQ(elapsed->DoubleValue(), 1.75);
}

// The velocity over the ground is the ground speed along the heading.
TEST_F(SimWorldTest, VelocityNorthAndEastIsTheGroundSpeedAlongTheHeading) {
    StepSeconds(120.0);
    const AircraftView a = world.Aircraft();
    ASSERT_GT(a.groundspeedKt, 100.0);
    const double fps = a.groundspeedKt * 1852.0 / 3600.0 / 0.3048;
    const double h = a.headingDeg * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(tree.Get("/velocities/speed-north-fps")->DoubleValue(), fps * std::cos(h), 1e-9);
    EXPECT_NEAR(tree.Get("/velocities/speed-east-fps")->DoubleValue(), fps * std::sin(h), 1e-9);
}

struct PropertyCase {
    const char* path;
    const char* reply; // prompt-mode reply to "get path", prompt excluded
};

class SimWorldPropertyTest : public SimWorldTest,
                             public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(SimWorldPropertyTest, HasFlightGearsProperty) {
    EXPECT_EQ(Client("get " + std::string(GetParam().path) + "\r\n"),
              std::string(GetParam().reply) + "\r\n/> ");
}

INSTANTIATE_TEST_SUITE_P(
    FlightGear, SimWorldPropertyTest,
    ::testing::Values(
        PropertyCase{"/sim/view/name", "/sim/view/name = 'Cockpit View' (string)"},
        PropertyCase{"/sim/view[1]/name", "/sim/view[1]/name = 'Helicopter View' (string)"},
        PropertyCase{"/sim/view[2]/name", "/sim/view[2]/name = 'Chase View' (string)"},
        PropertyCase{"/sim/view[3]/name", "/sim/view[3]/name = 'Tower View' (string)"},
        PropertyCase{"/sim/view[3]/config/default-field-of-view-deg",
                     "/sim/view[3]/config/default-field-of-view-deg = '55' (double)"},
        PropertyCase{"/sim/view[4]/name", "/sim/view[4]/name = 'Tower View Look From' (string)"},
        PropertyCase{"/sim/view[5]/name", "/sim/view[5]/name = 'Chase View Without Yaw' (string)"},
        PropertyCase{"/sim/view[6]/name", "/sim/view[6]/name = 'Fly-By View' (string)"},
        PropertyCase{"/sim/view[7]/name", "/sim/view[7]/name = 'Tower View AGL' (string)"},
        PropertyCase{"/sim/view[100]/name", "/sim/view[100]/name = 'Camera View' (string)"},
        PropertyCase{"/sim/view[8]/name", "/sim/view[8]/name = '' (unknown)"},
        PropertyCase{"/sim/current-view/name", "/sim/current-view/name = 'Cockpit View' (string)"},
        PropertyCase{"/sim/sceneryloaded", "/sim/sceneryloaded = 'true' (bool)"},
        PropertyCase{"/controls/engines/engine/throttle",
                     "/controls/engines/engine/throttle = '0' (double)"}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.path; *c != '\0'; ++c) {
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += *c;
            }
        }
        return name;
    });

struct ViewNameCase {
    int number;
    const char* name;
};

class CurrentViewNameTest : public SimWorldTest,
                            public ::testing::WithParamInterface<ViewNameCase> {};

TEST_P(CurrentViewNameTest, NamesTheViewTheClientChose) {
    Client("data\r\nset /sim/current-view/view-number " + std::to_string(GetParam().number) +
           "\r\n");
    world.Step(0.04);
    EXPECT_EQ(Client("get /sim/current-view/name\r\n"), std::string(GetParam().name) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Views, CurrentViewNameTest,
    ::testing::Values(ViewNameCase{0, "Cockpit View"}, ViewNameCase{1, "Helicopter View"},
                      ViewNameCase{2, "Chase View"}, ViewNameCase{3, "Tower View"},
                      ViewNameCase{4, "Tower View Look From"},
                      ViewNameCase{5, "Chase View Without Yaw"}, ViewNameCase{6, "Fly-By View"},
                      ViewNameCase{7, "Tower View AGL"}, ViewNameCase{8, "Camera View"}));

// FlightGear 2020.3 counts the views in order: number 8 is view[100] there,
// and view-number-raw names the node.
TEST_F(SimWorldTest, ViewNumberCountsTheViewsInOrder) {
    Client("data\r\nset /sim/current-view/view-number 8\r\n");
    world.Step(0.04);
    EXPECT_EQ(Client("get /sim/current-view/view-number-raw\r\nget /sim/current-view/name\r\n"),
              "100\r\nCamera View\r\n");
    Client("set /sim/current-view/view-number 100\r\n");
    world.Step(0.04);
    EXPECT_EQ(Client("get /sim/current-view/name\r\n"), "Camera View\r\n")
        << "a number without a view keeps the last name";
}

TEST_F(SimWorldTest, CurrentViewNameFollowsEachChange) {
    Client("data\r\nset /sim/current-view/view-number 3\r\n");
    world.Step(0.04);
    EXPECT_EQ(Client("get /sim/current-view/name\r\n"), "Tower View\r\n");
    Client("set /sim/current-view/view-number 0\r\n");
    world.Step(0.04);
    EXPECT_EQ(Client("get /sim/current-view/name\r\n"), "Cockpit View\r\n");
}

TEST_F(SimWorldTest, ThrottleIsSettable) {
    EXPECT_EQ(Client("set /controls/engines/engine[0]/throttle 0.75\r\n"),
              "/controls/engines/engine[0]/throttle = '0.75' (double)\r\n/> ");
    world.Step(0.04);
    EXPECT_EQ(tree.GetDouble("/controls/engines/engine/throttle"), 0.75);
}

TEST_F(SimWorldTest, ListsTheTowerInFlightGearsOrder) {
    EXPECT_EQ(Client("data\r\nls /sim/tower\r\n"),
              "longitude-deg\r\nlatitude-deg\r\naltitude-ft\r\nroll-deg\r\npitch-deg\r\n"
              "heading-deg\r\nauto-position\r\nairport-id\r\n");
}

TEST_F(SimWorldTest, TowerAnglesAreLevel) {
    EXPECT_EQ(Client("get /sim/tower/roll-deg\r\nget /sim/tower/pitch-deg\r\n"
                     "get /sim/tower/heading-deg\r\n"),
              "/sim/tower/roll-deg = '0' (double)\r\n/> "
              "/sim/tower/pitch-deg = '0' (double)\r\n/> "
              "/sim/tower/heading-deg = '0' (double)\r\n/> ");
}

TEST_F(SimWorldTest, ViewNumberIsTheClients) {
    Client("set /sim/current-view/view-number 3\r\n");
    EXPECT_EQ(world.ViewNumber(), 3);
}

} // namespace
