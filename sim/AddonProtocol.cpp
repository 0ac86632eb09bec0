#include "sim/AddonProtocol.h"

#include "sim/TerrainProbe.h"

#include <charconv>
#include <cmath>

namespace tessarin::addon {
namespace {

constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kNone = "none";

// Fixed-point text, so that the add-on never meets an exponent.
bool AppendFixed(std::string& out, double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return false;
    out.append(buf, r.ptr);
    return true;
}

void AppendId(std::string& out, std::uint64_t id) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, id);
    out.append(buf, r.ptr);
}

std::string SetLine(std::string_view path, const std::string& value) {
    std::string out = "set ";
    out += path;
    out += ' ';
    out += value;
    out += kEol;
    return out;
}

} // namespace

std::string DetectCommand() {
    std::string out = "get ";
    out += kProtocolPath;
    out += kEol;
    return out;
}

bool SpeaksOurProtocol(std::string_view reply) {
    int v = 0;
    const auto end = reply.data() + reply.size();
    const auto r = std::from_chars(reply.data(), end, v);
    return r.ec == std::errc() && r.ptr == end && v == kProtocol;
}

std::optional<std::string> TerrainCommands(std::uint64_t id, double latDeg, double lonDeg) {
    if (!props::OnGlobe(latDeg, lonDeg))
        return std::nullopt;
    std::string value;
    AppendId(value, id);
    value += ',';
    if (!AppendFixed(value, latDeg, 9))
        return std::nullopt;
    value += ',';
    if (!AppendFixed(value, lonDeg, 9))
        return std::nullopt;
    std::string out = SetLine(kTerrainRequestPath, value);
    out += "get ";
    out += kTerrainAnswerPath;
    out += kEol;
    return out;
}

TerrainAnswer ParseTerrainAnswer(std::string_view line) {
    TerrainAnswer a;
    if (line.empty()) {
        a.kind = TerrainAnswer::Kind::Nothing;
        return a;
    }
    const auto comma = line.find(',');
    if (comma == std::string_view::npos)
        return a;
    const std::string_view idText = line.substr(0, comma);
    const std::string_view value = line.substr(comma + 1);
    std::uint64_t id = 0;
    const auto r = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (idText.empty() || r.ec != std::errc() || r.ptr != idText.data() + idText.size())
        return a;
    if (value == kNone) {
        a.kind = TerrainAnswer::Kind::NoHeight;
        a.id = id;
        return a;
    }
    double metres = 0;
    const auto end = value.data() + value.size();
    const auto m = std::from_chars(value.data(), end, metres);
    if (value.empty() || m.ec != std::errc() || m.ptr != end ||
        !props::PlausibleGroundMetres(metres))
        return a;
    a.kind = TerrainAnswer::Kind::Height;
    a.id = id;
    a.metres = metres;
    return a;
}

std::optional<std::string> ZoomCommand(std::uint64_t id, double deg, double seconds) {
    // Six decimals keep an angle within the range there: its ends are whole.
    if (!WithinFieldOfViewRange(deg))
        return std::nullopt;
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > kMaxZoomSeconds)
        return std::nullopt;
    std::string value;
    AppendId(value, id);
    value += ',';
    AppendFixed(value, deg, 6);
    value += ',';
    AppendFixed(value, seconds, 3);
    return SetLine(kZoomRequestPath, value);
}

std::optional<std::string> ZoomFollowCommand(std::uint64_t id, const ZoomFollow& f) {
    const auto within = [](double v, double low, double high) {
        return std::isfinite(v) && v >= low && v <= high;
    };
    if (!within(f.lengthMetres, 0.0, kMaxFollowLengthMetres) || !(f.lengthMetres > 0.0) ||
        !within(f.share, 0.0, kMaxFollowShare) || !(f.share > 0.0) ||
        !WithinFieldOfViewRange(f.narrowestDeg) || !WithinFieldOfViewRange(f.widestDeg) ||
        f.narrowestDeg > f.widestDeg)
        return std::nullopt;
    std::string value;
    AppendId(value, id);
    for (const double v : {f.lengthMetres, f.share, f.narrowestDeg, f.widestDeg}) {
        value += ',';
        AppendFixed(value, v, 6);
    }
    return SetLine(kZoomFollowPath, value);
}

std::string ZoomStopCommand(std::uint64_t id) {
    std::string value;
    AppendId(value, id);
    return SetLine(kZoomStopPath, value);
}

} // namespace tessarin::addon
