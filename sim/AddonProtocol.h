#pragma once

#include "sim/AddonLimits.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Requests to Tessarin's own FlightGear add-on (dist/flightgear-addon), which
// answers them inside FlightGear without running anything it is sent. Each
// request is a `set` of one property to comma-separated numbers; the add-on's
// listener answers a terrain request at once, so the `get` written right
// after it brings the answer back, marked with the request's id.
namespace tessarin::addon {

// The add-on's identifier in addon-metadata.xml.
inline constexpr std::string_view kIdentifier = "org.tessarin.Link";

// Under the subtree FlightGear reserves for the add-on.
inline constexpr std::string_view kProtocolPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/protocol";
inline constexpr std::string_view kTerrainRequestPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/terrain/request";
inline constexpr std::string_view kTerrainAnswerPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/terrain/answer";
inline constexpr std::string_view kZoomRequestPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/zoom/request";
// The zoom that follows the aircraft at every frame, its end, and the id of
// the follow in force (0: none).
inline constexpr std::string_view kZoomFollowPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/zoom/follow";
inline constexpr std::string_view kZoomStopPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/zoom/stop";
inline constexpr std::string_view kZoomFollowingPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/zoom/following";
// How many requests the add-on ignored as not well formed.
inline constexpr std::string_view kRejectedPath =
    "/addons/by-id/org.tessarin.Link/addon-devel/rejected";

// The protocol this link speaks; the add-on writes it into kProtocolPath
// once it runs.
inline constexpr int kProtocol = 1;

// The get that finds the add-on when a connection starts.
std::string DetectCommand();

// Whether the reply to DetectCommand() names the protocol spoken here; an
// empty reply (no add-on) or any other version does not.
bool SpeaksOurProtocol(std::string_view reply);

// The set of one terrain request and the get of its answer; nothing for a
// point off the globe.
std::optional<std::string> TerrainCommands(std::uint64_t id, double latDeg, double lonDeg);

// The reply to the get of TerrainCommands().
struct TerrainAnswer {
    enum class Kind {
        Height,    // metres above sea level in `metres`, for `id`
        NoHeight,  // no scenery loaded there, for `id`
        Nothing,   // no answer yet: an empty answer property
        Malformed, // not the add-on's answer at all
    };
    Kind kind = Kind::Malformed;
    std::uint64_t id = 0;
    double metres = 0.0;
};
TerrainAnswer ParseTerrainAnswer(std::string_view line);

// The set of one zoom request: the current view's field of view moves to
// `deg` over `seconds`; nothing for values the add-on would refuse (a field
// of view beyond the range of sim/FieldOfViewRange.h, a zoom longer than
// kMaxZoomSeconds).
std::optional<std::string> ZoomCommand(std::uint64_t id, double deg, double seconds);

// What a follow request gives the add-on: at every frame the field of view
// of the view shown becomes
//   clamp(2 atan(lengthMetres / (2 d share)), narrowestDeg, widestDeg),
// d the distance in metres from that view's eye to the aircraft.
struct ZoomFollow {
    double lengthMetres = 0.0;
    double share = 0.0;
    double narrowestDeg = 0.0;
    double widestDeg = 0.0;
};
// The set of one follow request; nothing for values the add-on would
// refuse (sim/AddonLimits.h; the limits within sim/FieldOfViewRange.h's
// range). A new follow replaces the last.
std::optional<std::string> ZoomFollowCommand(std::uint64_t id, const ZoomFollow& follow);
// The set that ends the follow of that id; the field of view stays where it
// is. A zoom request ends a follow too.
std::string ZoomStopCommand(std::uint64_t id);

} // namespace tessarin::addon
