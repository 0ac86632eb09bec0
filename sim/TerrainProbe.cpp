#include "sim/TerrainProbe.h"

#include <charconv>
#include <cmath>

namespace tessarin::props {
namespace {

constexpr std::string_view kAnswerWord = "terrain ";
constexpr std::string_view kNoHeight = "nil";
// FlightGear's error lines for a refused or failed run.
constexpr std::string_view kSecureMode = "Simulator running in secure mode";
constexpr std::string_view kNasalError = "Nasal error";

bool AppendFixed(std::string& out, double v) {
    char buf[64];
    // to_chars ignores the locale: the decimal mark is always '.'.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 9);
    if (r.ec != std::errc())
        return false;
    out.append(buf, r.ptr);
    return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<std::string> TerrainProbeCode(double latDeg, double lonDeg) {
    if (!OnGlobe(latDeg, lonDeg))
        return std::nullopt;
    std::string code = "var g = geodinfo(";
    if (!AppendFixed(code, latDeg))
        return std::nullopt;
    code += ", ";
    if (!AppendFixed(code, lonDeg))
        return std::nullopt;
    code += "); setprop(\"";
    code += kTerrainProbePath;
    code += "\", g == nil ? \"terrain nil\" : sprintf(\"terrain %.3f\", g[0]));";
    return code;
}

std::optional<std::string> TerrainProbeCommands(double latDeg, double lonDeg) {
    const auto code = TerrainProbeCode(latDeg, lonDeg);
    if (!code)
        return std::nullopt;
    std::string out = "nasal\r\n";
    out += *code;
    out += "\r\n##EOF##\r\nget ";
    out += kTerrainProbePath;
    out += "\r\n";
    return out;
}

bool OnGlobe(double latDeg, double lonDeg) {
    return std::isfinite(latDeg) && std::isfinite(lonDeg) && std::abs(latDeg) <= 90.0 &&
           std::abs(lonDeg) <= 180.0;
}

bool PlausibleGroundMetres(double metres) {
    // The Dead Sea shore and Everest's summit lie well inside; a value beyond
    // is no height of FlightGear's terrain.
    return std::isfinite(metres) && metres >= -12000.0 && metres <= 9000.0;
}

TerrainReply ParseTerrainReply(std::string_view line) {
    TerrainReply r;
    if (StartsWith(line, kSecureMode) || StartsWith(line, kNasalError)) {
        r.kind = TerrainReply::Kind::Refused;
        return r;
    }
    if (StartsWith(line, "1"))
        line.remove_prefix(1);
    if (!StartsWith(line, kAnswerWord))
        return r;
    line.remove_prefix(kAnswerWord.size());
    if (line == kNoHeight) {
        r.kind = TerrainReply::Kind::NoHeight;
        return r;
    }
    double v = 0;
    const auto end = line.data() + line.size();
    const auto parsed = std::from_chars(line.data(), end, v);
    if (parsed.ec == std::errc() && parsed.ptr == end && PlausibleGroundMetres(v)) {
        r.kind = TerrainReply::Kind::Height;
        r.metres = v;
    }
    return r;
}

} // namespace tessarin::props
