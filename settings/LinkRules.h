#pragma once

#include "settings/AppSettings.h"

#include <optional>
#include <string>

// The rules of the options dialog's second page, "接続･ｽﾞｰﾑ": the simulator
// link's keys ([SIMULATOR]) and the zoom's share and aircraft length. Each is
// stored only when the user changed what the page showed, so that a key the
// file lacks stays out of it.
namespace tessarin::config {

// What the link uses for a key the file lacks; the program gives them.
struct LinkDefaults {
    std::string host;
    int port = 0;
    int timeoutMs = 0;
    std::string windowClass;
    bool selectView = true;
};

// The contents of the page's controls.
struct LinkForm {
    std::string host;               // TxtHost
    std::string port;               // TxtPort
    std::string timeout;            // TxtTimeout, seconds
    std::string windowClass;        // TxtWindowClass
    bool selectView = true;         // ChkSelectView
    std::string zoomShare;          // TxtZoomShare, percent
    bool lengthFromAircraft = true; // ChkLengthAuto
    std::string zoomLength;         // TxtZoomLength, feet

    bool operator==(const LinkForm&) const = default;
};

// The page's boxes, for telling which one is at fault.
enum class LinkField { Host, Port, Timeout, WindowClass, ZoomShare, ZoomLength };

// The length the page shows while it comes from the aircraft: the
// simulator's, in whole feet, or kZoomLengthFallback.
std::string AircraftLengthText(std::optional<double> simulatorFeet);

LinkForm LinkFormFromSettings(const AppSettings& settings, const LinkDefaults& defaults,
                              std::optional<double> simulatorFeet);

// The page after "ﾃﾞﾌｫﾙﾄ".
LinkForm DefaultLinkForm(const LinkDefaults& defaults, std::optional<double> simulatorFeet);

// Seconds typed as digits with at most three decimals, as milliseconds.
std::optional<int> TimeoutMilliseconds(const std::string& seconds);

// The first box the user changed from `shown` whose text cannot be stored,
// top to bottom; nothing when all can. A box left as shown is never stored,
// so whatever it shows does not stop OK.
std::optional<LinkField> FirstBadLinkField(const LinkForm& form, const LinkForm& shown);

// Stores what differs from `shown` (the page as it was opened) into the
// record; false, with the record untouched, when a box cannot be stored.
bool StoreLinkForm(const LinkForm& form, const LinkForm& shown, AppSettings& settings);

// The key filters: digits (and backspace) for the number boxes, and a
// decimal point too for the timeout.
bool NumberKeyPasses(char32_t c);
bool SecondsKeyPasses(char32_t c);

} // namespace tessarin::config
