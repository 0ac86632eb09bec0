// The demo's ground: hills near the airport, none under the flight.
#include "demosim/Terrain.h"
#include "demosim/FlightLoop.h"
#include "demosim/Options.h"
#include "demosim/PropsSession.h"
#include "demosim/SimWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tessarin::demosim;

namespace {

const double kFieldM = 141.0 * kFeetToMetres;

TEST(Terrain, HillsOfSomeHundredMetresWithin15Kilometres) {
    const Terrain terrain(Narita());
    const LocalFrame frame(Narita().tower);
    double highest = 0.0;
    double lowest = 1e9;
    for (double e = -15000; e <= 15000; e += 250) {
        for (double n = -15000; n <= 15000; n += 250) {
            if (std::hypot(e, n) > 15000)
                continue;
            const double m = terrain.ElevationM(frame.ToLatLon({e, n}));
            highest = std::max(highest, m);
            lowest = std::min(lowest, m);
        }
    }
    EXPECT_EQ(lowest, kFieldM);
    EXPECT_GT(highest - kFieldM, 300.0);
    EXPECT_LT(highest - kFieldM, 600.0);
    // The airport itself is flat, and far away the plain is too.
    EXPECT_EQ(terrain.ElevationM(Narita().tower), kFieldM);
    EXPECT_EQ(terrain.ElevationM({36.5, 141.5}), kFieldM);
    EXPECT_EQ(terrain.SceneryElevationM(Narita().tower), kFieldM);
    EXPECT_FALSE(terrain.SceneryElevationM({37.0, 142.0}).has_value()) << "beyond the scenery";
}

TEST(Terrain, TheFlightNeverMeetsIt) {
    const Terrain terrain(Narita());
    const FlightLoop loop(Narita());
    for (double t = 0; t < loop.DurationSec(); t += 0.5) {
        const AircraftState s = loop.At(t);
        const double groundFt = terrain.ElevationFt(s.position);
        if (s.onGround) {
            ASSERT_NEAR(groundFt, 141.0, 1e-9) << t;
            ASSERT_NEAR(s.altitudeFt, 141.0, 1e-9) << t;
        } else {
            // Clear of every hill; near the field only the runway is below.
            ASSERT_TRUE(s.altitudeFt >= groundFt) << t;
            if (groundFt > 141.0 + 1e-9) {
                ASSERT_GT(s.altitudeFt - groundFt, 1000.0) << t;
            }
        }
    }
}

class WorldGround : public ::testing::Test {
protected:
    std::string Client(const std::string& commands) {
        session.Receive(commands);
        return session.TakeOutput();
    }
    // A point on the highest hill, by looking.
    LatLon HillTop() const {
        const LocalFrame frame(Narita().tower);
        LatLon best = Narita().tower;
        for (double e = -15000; e <= 15000; e += 200)
            for (double n = -15000; n <= 15000; n += 200) {
                const LatLon p = frame.ToLatLon({e, n});
                if (world.Ground().ElevationM(p) > world.Ground().ElevationM(best))
                    best = p;
            }
        return best;
    }
    PropertyTree tree;
    SimWorld world{tree};
    PropsSession session{tree};
};

TEST_F(WorldGround, ServesTheGroundUnderTheAircraft) {
    EXPECT_EQ(Client("data\r\nget /position/ground-elev-ft\r\nget /position/ground-elev-m\r\n"),
              "141\r\n" + FormatDouble(kFieldM) + "\r\n");
    // Put over the hill by a client, frozen: the ground follows.
    const LatLon top = HillTop();
    Client("set /sim/freeze/master true\r\nset /position/latitude-deg " + FormatDouble(top.lat) +
           "\r\nset /position/longitude-deg " + FormatDouble(top.lon) + "\r\n");
    world.Step(0.04);
    EXPECT_DOUBLE_EQ(tree.GetDouble("/position/ground-elev-m"),
                     world.Ground().ElevationM(world.Aircraft().position));
    EXPECT_GT(tree.GetDouble("/position/ground-elev-ft"), 141.0 + 300.0 / kFeetToMetres);
}

TEST_F(WorldGround, CountsEachTowerEyeSetBelowTheGround) {
    const LatLon top = HillTop();
    const double topFt = world.Ground().ElevationFt(top);
    const auto put = [&](LatLon at, double altFt) {
        Client("data\r\nset /sim/tower/auto-position false\r\nset /sim/tower/latitude-deg " +
               FormatDouble(at.lat) + "\r\nset /sim/tower/longitude-deg " + FormatDouble(at.lon) +
               "\r\nset /sim/tower/altitude-ft " + FormatDouble(altFt) + "\r\n");
        world.CheckTowerEye();
        return tree.Get("/demosim/tower-below-ground-count")->IntValue();
    };
    EXPECT_EQ(world.TowerBelowGroundCount(), 0);
    EXPECT_EQ(put(top, topFt + 10), 0);
    EXPECT_EQ(put(top, topFt - 10), 1) << "inside the hill";
    world.CheckTowerEye();
    EXPECT_EQ(world.TowerBelowGroundCount(), 1) << "the same placement counts once";
    EXPECT_EQ(put(Narita().tower, 100.0), 2) << "below the field";
    EXPECT_EQ(put(Narita().tower, 141.0), 2) << "on the ground is not below it";
    EXPECT_EQ(Client("get /demosim/tower-below-ground-count\r\n"), "2\r\n");
}

class Nasal : public ::testing::Test {
protected:
    std::string Talk(const std::string& bytes) {
        session.Receive(bytes);
        return session.TakeOutput();
    }
    std::string Probe(double lat, double lon) {
        return "nasal\r\nvar g = geodinfo(" + Fixed(lat) + ", " + Fixed(lon) +
               "); setprop(\"/tessarin/terrain-probe\", g == nil ? \"terrain nil\" : "
               "sprintf(\"terrain %.3f\", g[0]));\r\n##EOF##\r\nget /tessarin/terrain-probe\r\n";
    }
    static std::string Fixed(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9f", v);
        return buf;
    }
    PropertyTree tree;
    PropsSession session{tree};
};

TEST_F(Nasal, RefusedUnlessAllowedAsFlightGearRefusesIt) {
    // FlightGear 2020.3 without --allow-nasal-from-sockets, measured: the
    // error line, then the get's own (empty) reply.
    EXPECT_EQ(Talk("data\r\n" + Probe(35.5, 140.25) + "get /sim/x\r\n"),
              "Simulator running in secure mode, Nasal execution blocked.\r\n\r\n\r\n");
}

TEST_F(Nasal, AllowedItAnswersWithFlightGearsQuirk) {
    session.AllowNasal([](double lat, double lon) -> std::optional<double> {
        if (lat > 60)
            return std::nullopt;
        return lat + lon; // any height will do, as long as it is this one
    });
    // "1" without a line end, then the value of the get on the same line.
    EXPECT_EQ(Talk("data\r\n" + Probe(35.5, 140.25)), "1terrain 175.750\r\n");
    EXPECT_EQ(Talk(Probe(61.0, 10.0)), "1terrain nil\r\n");
    // Sent in pieces, the marker split across them.
    const std::string whole = Probe(1.0, 2.0);
    EXPECT_EQ(Talk(whole.substr(0, 40)), "");
    EXPECT_EQ(Talk(whole.substr(40, whole.find("##EOF##") + 3 - 40)), "");
    EXPECT_EQ(Talk(whole.substr(whole.find("##EOF##") + 3)), "1terrain 3.000\r\n");
    // Anything but the probe gets a Nasal error.
    EXPECT_EQ(Talk("nasal\r\nprint(\"hello\");\r\n##EOF##\r\nget /sim/x\r\n"),
              "Nasal errorNasal parse error: parse error in FGNasalSys::parseAndRun(), line 1\r\n"
              "\r\n");
    // An end marker of the client's own.
    EXPECT_EQ(Talk("nasal eof END\r\nvar g = geodinfo(1.0, 1.0); setprop(\"/a/b\", g == nil ? "
                   "\"terrain nil\" : sprintf(\"terrain %.3f\", g[0]));\r\nEND\r\nget /a/b\r\n"),
              "1terrain 2.000\r\n");
}

TEST(NasalOption, ParsesLikeFlightGearsOwn) {
    EXPECT_FALSE(ParseOptions({}).options.allowNasal);
    const OptionsResult r = ParseOptions({"--allow-nasal-from-sockets", "--port", "7"});
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.allowNasal);
    EXPECT_EQ(r.options.port, 7);
    EXPECT_FALSE(ParseOptions({"--allow-nasal-from-sockets=1"}).error.empty());
    EXPECT_NE(HelpText().find("--allow-nasal-from-sockets"), std::string::npos);
}

} // namespace

namespace {

TEST(TerrainSight, TheFlightPassesBehindAHillSeenFromTheTower) {
    const Terrain terrain(Narita());
    const FlightLoop loop(Narita());
    int hidden = 0;
    int runs = 0;
    bool wasHidden = false;
    for (double t = 0; t < loop.DurationSec(); t += 1.0) {
        const AircraftState s = loop.At(t);
        const bool now =
            terrain.Hides(Narita().tower, Narita().TowerAltitudeFt(), s.position, s.altitudeFt);
        hidden += now ? 1 : 0;
        runs += now && !wasHidden ? 1 : 0;
        wasHidden = now;
    }
    EXPECT_GE(runs, 1);
    EXPECT_GE(hidden, 5) << "seconds behind the hill";
    EXPECT_LT(hidden * 10, static_cast<int>(loop.DurationSec())) << "but mostly in sight";
}

TEST(TerrainSight, HidesOnlyWhatTheGroundRisesAbove) {
    const Terrain terrain(Narita());
    const LocalFrame frame(Narita().tower);
    const LatLon west = frame.ToLatLon({-3000, 0});
    const LatLon east = frame.ToLatLon({3000, 0});
    // Over the flat field at 100 ft: in sight; with the eye under the field: hidden.
    EXPECT_FALSE(terrain.Hides(west, 241.0, east, 241.0));
    EXPECT_TRUE(terrain.Hides(west, 100.0, east, 241.0));
}

class WorldView : public ::testing::Test {
protected:
    std::string Client(const std::string& commands) {
        session.Receive(commands);
        return session.TakeOutput();
    }
    PropertyTree tree;
    SimWorld world{tree};
    PropsSession session{tree};
};

TEST_F(WorldView, ServesTheFieldOfViewAndResetsItWithTheView) {
    EXPECT_EQ(tree.GetDouble("/sim/current-view/field-of-view"), 55.0);
    EXPECT_EQ(tree.GetDouble("/sim/current-view/config/default-field-of-view-deg"), 55.0);
    Client("data\r\nset /sim/current-view/field-of-view 20\r\n");
    EXPECT_EQ(world.FieldOfViewDeg(), 20.0);
    // The same view again keeps it; another view resets it, and a set after
    // the selection in the same write stands.
    Client("set /sim/current-view/view-number 0\r\n");
    EXPECT_EQ(world.FieldOfViewDeg(), 20.0);
    Client("set /sim/current-view/view-number 3\r\n");
    EXPECT_EQ(world.FieldOfViewDeg(), 55.0);
    Client("set /sim/current-view/view-number 0\r\nset /sim/current-view/view-number 3\r\n"
           "set /sim/current-view/field-of-view 12.5\r\n");
    EXPECT_EQ(world.FieldOfViewDeg(), 12.5);
    world.Step(0.1);
    EXPECT_EQ(world.FieldOfViewDeg(), 12.5);
}

TEST_F(WorldView, CountsTheTowerFramesAndThoseTheGroundHides) {
    Client("data\r\nset /sim/freeze/master true\r\nset /sim/tower/auto-position false\r\n");
    const LocalFrame frame(Narita().tower);
    const LatLon west = frame.ToLatLon({-3000, 0});
    const LatLon east = frame.ToLatLon({3000, 0});
    const auto put = [&](LatLon eye, double eyeFt) {
        Client("set /sim/tower/latitude-deg " + std::to_string(eye.lat) +
               "\r\nset /sim/tower/longitude-deg " + std::to_string(eye.lon) +
               "\r\nset /sim/tower/altitude-ft " + std::to_string(eyeFt) +
               "\r\nset /position/latitude-deg " + std::to_string(east.lat) +
               "\r\nset /position/longitude-deg " + std::to_string(east.lon) +
               "\r\nset /position/altitude-ft 241\r\n");
    };
    put(west, 241.0);
    world.Step(0.1);
    EXPECT_EQ(world.TowerFrames(), 0) << "not in the Tower View";
    Client("set /sim/current-view/view-number 3\r\n");
    world.Step(0.1);
    world.Step(0.0); // no frame
    put(west, 100.0);
    world.Step(0.1);
    EXPECT_EQ(world.TowerFrames(), 2);
    EXPECT_EQ(world.TowerOccludedFrames(), 1);
    EXPECT_EQ(tree.GetDouble("/demosim/tower-frames"), 2.0);
    EXPECT_EQ(tree.GetDouble("/demosim/tower-occluded-frames"), 1.0);
}

} // namespace
