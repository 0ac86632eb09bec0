#include "sim/PropertyProtocol.h"

#include "sim/RawEncoding.h"

#include <charconv>
#include <cmath>

namespace tessarin::props {
namespace {

constexpr std::string_view kEol = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

void AppendSet(std::string& out, std::string_view path, double value, int decimals) {
    out += "set ";
    out += path;
    out += ' ';
    // Room for any double in fixed form; to_chars ignores the locale, so
    // the decimal mark is always '.'.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc())
        out.append(buf, r.ptr);
    out += kEol;
}

} // namespace

std::string DataModeCommand() {
    return "data\r\n";
}

std::string PollBatch() {
    std::string out;
    for (std::string_view p : kPaths) {
        out += "get ";
        out += p;
        out += kEol;
    }
    return out;
}

std::string TowerCommands(double latDeg, double lonDeg, double altFeet) {
    std::string out;
    out.reserve(160);
    out += "set ";
    out += kTowerAutoPosition;
    out += " false";
    out += kEol;
    // 1e-9 degrees is well below a millimetre.
    AppendSet(out, kPaths[TowerLatDeg], latDeg, 9);
    AppendSet(out, kPaths[TowerLonDeg], lonDeg, 9);
    AppendSet(out, kPaths[TowerAltFeet], altFeet, 3);
    return out;
}

bool InRange(Property property, double value) {
    if (!std::isfinite(value))
        return false;
    const double a = std::abs(value);
    switch (property) {
    case AircraftLatDeg:
    case TowerLatDeg:
        return a <= 90.0;
    case AircraftLonDeg:
    case TowerLonDeg:
        return a <= 180.0;
    case AircraftHeadingDeg:
        return a <= 360.0;
    case AircraftAltFeet:
    case TowerAltFeet:
        // Far beyond any flight; the raw altitudes saturate long before.
        return a <= 1.0e7;
    case GroundSpeedKt:
        return a <= 1.0e5;
    case AircraftGroundFeet:
        // Deeper than any sea floor, higher than any mountain.
        return a <= 40000.0;
    case CurrentViewNumber:
        return value >= 0.0 && value <= 1000.0 && value == std::floor(value);
    case FieldOfViewDeg:
    case DefaultFieldOfViewDeg:
        return value > 0.0 && value < 180.0;
    case SimTimeSeconds:
        // Over thirty years of flight.
        return value >= 0.0 && value <= 1.0e9;
    case SpeedNorthFps:
    case SpeedEastFps:
        // Above any aircraft's, as the ground speed's limit.
        return a <= 1.0e5;
    case kPropertyCount:
        break;
    }
    return false;
}

std::optional<double> ParseValue(std::string_view line) {
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    if (line.empty())
        return std::nullopt;
    // from_chars takes no leading '+', which FlightGear never writes anyway.
    double v = 0;
    const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
    if (r.ec != std::errc() || r.ptr != line.data() + line.size())
        return std::nullopt;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

void LineSplitter::Append(std::string_view bytes) {
    if (overlong_)
        return;
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.append(bytes);
    // Everything after the last LF is an unfinished line.
    const auto lastLf = buffer_.rfind('\n');
    const std::size_t tailFrom =
        (lastLf == std::string::npos || lastLf < start_) ? start_ : lastLf + 1;
    // The unfinished line may end in the CR of its CR LF, which is not counted.
    const std::size_t tail = buffer_.size() - tailFrom;
    if (tail > kMaxReplyLine + 1 || (tail == kMaxReplyLine + 1 && buffer_.back() != '\r'))
        overlong_ = true;
}

std::optional<std::string> LineSplitter::Next() {
    if (overlong_)
        return std::nullopt;
    const auto lf = buffer_.find('\n', start_);
    if (lf == std::string::npos) {
        if (start_ > 0) {
            buffer_.erase(0, start_);
            start_ = 0;
        }
        return std::nullopt;
    }
    std::size_t end = lf;
    if (end > start_ && buffer_[end - 1] == '\r')
        --end;
    if (end - start_ > kMaxReplyLine) {
        // A line that came complete in one read is just as foreign as an
        // endless one: the stream is spoilt and nothing of it is handed on.
        overlong_ = true;
        return std::nullopt;
    }
    std::string line = buffer_.substr(start_, end - start_);
    start_ = lf + 1;
    return line;
}

void LineSplitter::Clear() {
    buffer_.clear();
    start_ = 0;
    overlong_ = false;
}

RawState EncodeAll(const Values& v) {
    RawState raw;
    raw.aircraftLat = EncodeLatitude(v[AircraftLatDeg]);
    raw.aircraftLon = EncodeLongitude(v[AircraftLonDeg]);
    raw.aircraftAlt = EncodeAircraftAltitude(v[AircraftAltFeet]);
    raw.aircraftHeading = EncodeHeading(v[AircraftHeadingDeg]);
    EncodeTower(raw, v[TowerLatDeg], v[TowerLonDeg], v[TowerAltFeet]);
    raw.groundSpeed = EncodeGroundSpeed(v[GroundSpeedKt]);
    return raw;
}

void EncodeTower(RawState& raw, double latDeg, double lonDeg, double altFeet) {
    raw.towerLat = EncodeLatitude(latDeg);
    raw.towerLon = EncodeLongitude(lonDeg);
    raw.towerAlt = EncodeTowerAltitude(altFeet);
}

} // namespace tessarin::props
