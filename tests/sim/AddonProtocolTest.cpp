/*
 * Pins the text that passes between the link and the add-on, with no simulator or socket involved.
 * A request is built as complete "set" lines whose value starts with an id, and the terrain answer
 * is parsed back into a kind, that same id and a height, which is how an answer finds its request.
 * The builders that take a point, an angle or a follow give an empty optional when a value is out
 * of range, so there is nothing to send. The tests share no state and can run in any order.
 */
#include "sim/AddonProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tessarin::addon;

// The reply is matched as text, not as a number: "1.0" and " 1" are refused although both would
// read as 1.
TEST(AddonProtocol, FindsTheAddonByItsProtocolNumber) {
    EXPECT_EQ(DetectCommand(), "get /addons/by-id/org.tessarin.Link/addon-devel/protocol\r\n");
    EXPECT_TRUE(SpeaksOurProtocol("1"));
    // No add-on (FlightGear's empty reply), one not yet running, another protocol.
    for (const char* other : {"", "0", "2", "1.0", " 1", "yes"})
        EXPECT_FALSE(SpeaksOurProtocol(other)) << other;
}

TEST(AddonProtocol, TerrainRequestIsItsIdAndThePointThenTheGetOfTheAnswer) {
    // The id and both coordinates travel in one value, so a single write carries the whole
    // request. Nine fixed decimals are about a tenth of a millimetre of latitude.
    EXPECT_EQ(TerrainCommands(17, 63.985, -22.605),
              "set /addons/by-id/org.tessarin.Link/addon-devel/terrain/request "
              "17,63.985000000,-22.605000000\r\n"
              "get /addons/by-id/org.tessarin.Link/addon-devel/terrain/answer\r\n");
    // No exponent, however small.
    EXPECT_EQ(TerrainCommands(1, 1e-12, -1e-7),
              "set /addons/by-id/org.tessarin.Link/addon-devel/terrain/request "
              "1,0.000000000,-0.000000100\r\n"
              "get /addons/by-id/org.tessarin.Link/addon-devel/terrain/answer\r\n");
}

TEST(AddonProtocol, PointOffTheGlobeMakesNoRequest) {
    // NaN needs its own case: it compares false with both bounds, so a check for "below -90 or
    // above 90" alone would let it through.
    for (double lat : {1e60, -90.01, 90.01, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(TerrainCommands(1, lat, 0.0).has_value()) << lat;
    for (double lon : {1e60, -180.01, 180.01, std::nan("")})
        EXPECT_FALSE(TerrainCommands(1, 0.0, lon).has_value()) << lon;
}

TEST(AddonProtocol, AnswersAsTheAddonWritesThem) {
    using Kind = TerrainAnswer::Kind;
    struct Case {
        const char* line;
        Kind kind;
        std::uint64_t id;
        double metres;
    };
    // "none" is a proper answer that still carries its id, and an empty line is no answer yet;
    // neither may be taken for a malformed one. 1e308 is a finite double and is refused all the
    // same.
    const Case cases[] = {
        {"17,43.224", Kind::Height, 17, 43.224},
        {"3,-0.728", Kind::Height, 3, -0.728},
        {"9007199254740991,8848.000", Kind::Height, 9007199254740991ull, 8848.0},
        {"17,none", Kind::NoHeight, 17, 0},
        {"", Kind::Nothing, 0, 0},
        {"17", Kind::Malformed, 0, 0},
        {"17,", Kind::Malformed, 0, 0},
        {",43.2", Kind::Malformed, 0, 0},
        {"-1,43.2", Kind::Malformed, 0, 0},
        {"17,nan", Kind::Malformed, 0, 0},
        {"17,inf", Kind::Malformed, 0, 0},
        {"17,1e308", Kind::Malformed, 0, 0},
        {"17,43.2,1", Kind::Malformed, 0, 0},
        {"x,43.2", Kind::Malformed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TerrainAnswer a = ParseTerrainAnswer(c.line);
        EXPECT_EQ(a.kind, c.kind);
        // For the other kinds the id and the height carry no meaning, so they are not compared.
        if (c.kind == Kind::Height || c.kind == Kind::NoHeight) {
            EXPECT_EQ(a.id, c.id);
        }
        if (c.kind == Kind::Height) {
            EXPECT_DOUBLE_EQ(a.metres, c.metres);
        }
    }
}

TEST(AddonProtocol, ZoomRequestIsItsIdTheAngleAndTheSeconds) {
    EXPECT_EQ(ZoomCommand(4, 12.5, 1.25),
              "set /addons/by-id/org.tessarin.Link/addon-devel/zoom/request 4,12.500000,1.250\r\n");
    EXPECT_FALSE(ZoomCommand(4, 0.0, 1.0).has_value());
    EXPECT_FALSE(ZoomCommand(4, 180.0, 1.0).has_value());
    EXPECT_FALSE(ZoomCommand(4, std::nan(""), 1.0).has_value());
    EXPECT_FALSE(ZoomCommand(4, 30.0, -0.5).has_value());
    EXPECT_FALSE(ZoomCommand(4, 30.0, 61.0).has_value());
}

TEST(AddonProtocol, FollowRequestIsItsIdTheLengthTheShareAndTheLimits) {
    EXPECT_EQ(ZoomFollowCommand(9, {30.48, 0.25, 1.0, 55.0}),
              "set /addons/by-id/org.tessarin.Link/addon-devel/zoom/follow "
              "9,30.480000,0.250000,1.000000,55.000000\r\n");
    EXPECT_EQ(ZoomStopCommand(9),
              "set /addons/by-id/org.tessarin.Link/addon-devel/zoom/stop 9\r\n");
    // What the add-on would refuse is never sent.
    const double nan = std::nan("");
    // Most rows spoil one value. In {30, 0.25, 40, 30} each limit is in range alone, but the
    // narrowest lies above the widest.
    const ZoomFollow refused[] = {
        {0.0, 0.25, 1, 55}, {-1.0, 0.25, 1, 55}, {10001, 0.25, 1, 55}, {nan, 0.25, 1, 55},
        {30, 0.0, 1, 55},   {30, 1001, 1, 55},   {30, nan, 1, 55},     {30, 0.25, 0.5, 55},
        {30, 0.25, 1, 121}, {30, 0.25, 40, 30},  {30, 0.25, nan, 55},  {30, 0.25, 1, nan},
    };
    for (const ZoomFollow& f : refused)
        EXPECT_FALSE(ZoomFollowCommand(1, f).has_value())
            << f.lengthMetres << " " << f.share << " " << f.narrowestDeg << " " << f.widestDeg;
    // The edges themselves are taken.
    EXPECT_TRUE(ZoomFollowCommand(1, {10000, 1000, 1, 120}).has_value());
    // Equal limits are allowed and leave a single possible angle.
    EXPECT_TRUE(ZoomFollowCommand(1, {0.5, 0.01, 30, 30}).has_value());
}

// The add-on takes a field of view from 1 to 120 degrees, its ends included;
// the text of an angle inside never rounds out of it.
TEST(AddonProtocol, ZoomRequestKeepsToTheAddonsRange) {
    // The range is checked on the number, before rounding: 0.9999999 would print as 1.000000 and
    // is still refused, while 119.9999996 is inside and prints as the end itself, 120.000000.
    const struct {
        double deg;
        const char* sent; // nullptr: no request
    } cases[] = {
        {0.0000004, nullptr},    {0.9999999, nullptr},        {1.0, "1.000000"},
        {1.0000004, "1.000000"}, {119.9999996, "120.000000"}, {120.0, "120.000000"},
        {120.0000001, nullptr},  {179.9999996, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deg);
        const auto r = ZoomCommand(5, c.deg, 0.0);
        if (c.sent == nullptr) {
            EXPECT_FALSE(r.has_value());
        } else {
            // Comparing the optional itself makes a missing request a plain failure, with no empty
            // value read.
            EXPECT_EQ(r, std::string("set /addons/by-id/org.tessarin.Link/addon-devel/zoom/request "
                                     "5,") +
                             c.sent + ",0.000\r\n");
        }
    }
}
