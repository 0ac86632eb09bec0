#include "settings/LinkRules.h"

#include "settings/ConfigRules.h"
#include "settings/IniNumber.h"
#include "settings/OptionalKeys.h"

#include <cmath>

namespace tessarin::config {
namespace {

constexpr int kLongestTimeoutMs = 600000;

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::optional<int> WholeIn(const std::string& digits, int min, int max) {
    if (!IsAllDigits(digits))
        return std::nullopt;
    const auto n = ParseWholeNumberAs<std::int32_t>(digits);
    if (!n || *n < min || *n > max)
        return std::nullopt;
    return *n;
}

} // namespace

std::string AircraftLengthText(std::optional<double> simulatorFeet) {
    if (simulatorFeet && *simulatorFeet >= 1.0 && *simulatorFeet < 32767.0)
        return std::to_string(static_cast<long>(std::lround(*simulatorFeet)));
    return std::to_string(kZoomLengthFallback);
}

LinkForm LinkFormFromSettings(const AppSettings& s, const LinkDefaults& d,
                              std::optional<double> simulatorFeet) {
    LinkForm f;
    f.host = s.HOST.value_or(d.host);
    f.port = std::to_string(s.PORT.value_or(d.port));
    f.timeout = SecondsText(s.TIMEOUT.value_or(d.timeoutMs));
    f.windowClass = s.WINDOWCLASS.value_or(d.windowClass);
    f.selectView = s.SELECTVIEW ? *s.SELECTVIEW == 1 : d.selectView;
    f.zoomShare = std::to_string(s.ZOOMSHARE);
    f.lengthFromAircraft = s.ZOOMLENGTH <= 0;
    f.zoomLength =
        f.lengthFromAircraft ? AircraftLengthText(simulatorFeet) : std::to_string(s.ZOOMLENGTH);
    return f;
}

LinkForm DefaultLinkForm(const LinkDefaults& d, std::optional<double> simulatorFeet) {
    return LinkFormFromSettings(AppSettings{}, d, simulatorFeet);
}

std::optional<int> TimeoutMilliseconds(const std::string& seconds) {
    const auto point = seconds.find('.');
    const std::string whole = seconds.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : seconds.substr(point + 1);
    if (whole.empty() || !IsAllDigits(whole) || whole.size() > 6 || fraction.size() > 3 ||
        (!fraction.empty() && !IsAllDigits(fraction)) ||
        (point != std::string::npos && fraction.empty()))
        return std::nullopt;
    fraction.resize(3, '0');
    const long ms = std::stol(whole) * 1000 + std::stol(fraction);
    if (ms < 1 || ms > kLongestTimeoutMs)
        return std::nullopt;
    return static_cast<int>(ms);
}

std::optional<LinkField> FirstBadLinkField(const LinkForm& f, const LinkForm& shown) {
    if (f.host != shown.host && !IsHostName(f.host))
        return LinkField::Host;
    if (f.port != shown.port && !WholeIn(f.port, 1, 65535))
        return LinkField::Port;
    if (f.timeout != shown.timeout && !TimeoutMilliseconds(f.timeout))
        return LinkField::Timeout;
    if (f.windowClass != shown.windowClass && Trimmed(f.windowClass).empty())
        return LinkField::WindowClass;
    if (f.zoomShare != shown.zoomShare && !WholeIn(f.zoomShare, 1, 100))
        return LinkField::ZoomShare;
    if (!f.lengthFromAircraft && !WholeIn(f.zoomLength, 1, 32767))
        return LinkField::ZoomLength;
    return std::nullopt;
}

bool StoreLinkForm(const LinkForm& f, const LinkForm& shown, AppSettings& settings) {
    if (FirstBadLinkField(f, shown))
        return false;
    AppSettings s = settings;
    if (f.host != shown.host)
        s.HOST = Trimmed(f.host);
    if (f.port != shown.port)
        s.PORT = *WholeIn(f.port, 1, 65535);
    if (f.timeout != shown.timeout)
        s.TIMEOUT = *TimeoutMilliseconds(f.timeout);
    if (f.windowClass != shown.windowClass)
        s.WINDOWCLASS = Trimmed(f.windowClass);
    if (f.selectView != shown.selectView)
        s.SELECTVIEW = f.selectView ? 1 : 0;
    if (f.zoomShare != shown.zoomShare)
        s.ZOOMSHARE = static_cast<std::int16_t>(*WholeIn(f.zoomShare, 1, 100));
    if (f.lengthFromAircraft)
        s.ZOOMLENGTH = 0;
    else if (shown.lengthFromAircraft || f.zoomLength != shown.zoomLength)
        s.ZOOMLENGTH = static_cast<std::int16_t>(*WholeIn(f.zoomLength, 1, 32767));
    settings = s;
    return true;
}

bool NumberKeyPasses(char32_t c) {
    return KeyPasses(c);
}

bool SecondsKeyPasses(char32_t c) {
    return KeyPasses(c) || c == U'.';
}

} // namespace tessarin::config
