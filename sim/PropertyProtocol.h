#pragma once

#include "sim/FSLink.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// FlightGear's property protocol ("telnet" server) as the link speaks it:
// data mode, commands ended by CR LF, one bare value line per get.
namespace tessarin::props {

// The properties the link polls, in the order of each poll batch.
enum Property : std::size_t {
    AircraftLatDeg,
    AircraftLonDeg,
    AircraftAltFeet,
    AircraftHeadingDeg,
    TowerLatDeg,
    TowerLonDeg,
    TowerAltFeet,
    GroundSpeedKt,
    // Beyond the simulator's memory: not every simulator serves them, and an
    // empty reply leaves them unknown.
    AircraftGroundFeet,
    CurrentViewNumber,
    FieldOfViewDeg,
    DefaultFieldOfViewDeg,
    // The simulator's own clock (seconds since it started, paused or not
    // as it counts them), read in the same frame as the rest of the batch,
    // and the aircraft's velocity over the ground.
    SimTimeSeconds,
    SpeedNorthFps,
    SpeedEastFps,
    kPropertyCount
};

inline constexpr bool MayBeEmpty(std::size_t property) {
    return property >= AircraftGroundFeet;
}

inline constexpr std::array<std::string_view, kPropertyCount> kPaths = {
    "/position/latitude-deg",          "/position/longitude-deg",
    "/position/altitude-ft",           "/orientation/heading-deg",
    "/sim/tower/latitude-deg",         "/sim/tower/longitude-deg",
    "/sim/tower/altitude-ft",          "/velocities/groundspeed-kt",
    "/position/ground-elev-ft",        "/sim/current-view/view-number",
    "/sim/current-view/field-of-view", "/sim/current-view/config/default-field-of-view-deg",
    "/sim/time/elapsed-sec",           "/velocities/speed-north-fps",
    "/velocities/speed-east-fps",
};

// Whether a polled value can be what the simulator means by it: on the
// globe, an angle of view, a view's number. A value beyond it is as foreign
// as a word where a number belongs.
bool InRange(Property property, double value);

// Keeps FlightGear from moving the tower back to the nearest airport.
inline constexpr std::string_view kTowerAutoPosition = "/sim/tower/auto-position";

// A reply line longer than this is not a property value.
inline constexpr std::size_t kMaxReplyLine = 1024;

using Values = std::array<double, kPropertyCount>;

// "data" followed by nothing: switches the connection to bare value replies.
std::string DataModeCommand();

// One pipelined write that gets every polled property.
std::string PollBatch();

// The sets that move the tower view: auto-position off, then latitude,
// longitude and altitude, in fixed-point text so no exponent is ever sent.
std::string TowerCommands(double latDeg, double lonDeg, double altFeet);

// A finite number in the whole line (spaces around allowed), or nothing.
std::optional<double> ParseValue(std::string_view line);

// Cuts a byte stream into reply lines at LF, dropping a CR before it. A line
// longer than kMaxReplyLine (its CR not counted) is never returned, however it
// arrives: it makes the stream bad for good.
class LineSplitter {
public:
    void Append(std::string_view bytes);
    // The next complete line, or nothing yet.
    std::optional<std::string> Next();
    bool Overlong() const { return overlong_; }
    void Clear();

private:
    std::string buffer_;
    std::size_t start_ = 0;
    bool overlong_ = false;
};

// The raw simulator memory the readers see, built from property values.
struct RawState {
    dbdword aircraftLat, aircraftLon, aircraftAlt;
    std::uint32_t aircraftHeading = 0;
    dbdword towerLat, towerLon;
    std::uint16_t towerAlt = 0;
    std::uint16_t groundSpeed = 0;
};

RawState EncodeAll(const Values& v);
void EncodeTower(RawState& raw, double latDeg, double lonDeg, double altFeet);

// The value at an offset as the four operations give it; 0 for an offset
// that is not served. Inline: every read of the program goes through here.
inline dbdword RawQword(const RawState& raw, std::uint32_t offset) {
    switch (offset) {
    case offsets::AircraftLat:
        return raw.aircraftLat;
    case offsets::AircraftLon:
        return raw.aircraftLon;
    case offsets::AircraftAlt:
        return raw.aircraftAlt;
    case offsets::TowerLat:
        return raw.towerLat;
    case offsets::TowerLon:
        return raw.towerLon;
    default:
        return {};
    }
}

inline std::uint32_t RawDword(const RawState& raw, std::uint32_t offset) {
    return offset == offsets::AircraftHeading ? raw.aircraftHeading : 0;
}

inline std::uint16_t RawWord(const RawState& raw, std::uint32_t offset) {
    switch (offset) {
    case offsets::TowerAlt:
        return raw.towerAlt;
    case offsets::GroundSpeed:
        return raw.groundSpeed;
    default:
        return 0;
    }
}

} // namespace tessarin::props
