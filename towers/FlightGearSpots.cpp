#include "towers/FlightGearSpots.h"

#include "geo/CoordText.h"
#include "textfile/Cp932.h"

#include <cmath>

namespace tessarin {
namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;

// The length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t len = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = Utf8SequenceAt(s, i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

// One character as UTF-8.
std::string Latin1Char(unsigned char c) {
    std::string out;
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
}

void AppendForDataFile(std::string& out, const std::string& utf8Char) {
    out += cp932::CanEncode(utf8Char) ? utf8Char : std::string("?");
}

} // namespace

std::string DataFileText(std::string_view bytes) {
    const bool utf8 = IsUtf8(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == ',') {
            out += "，";
            ++i;
        } else if (c == ';') {
            out += "；";
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            out += ' '; // a control character has no place in a record line
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (utf8) {
            const std::size_t len = Utf8SequenceAt(bytes, i);
            AppendForDataFile(out, std::string(bytes.substr(i, len)));
            i += len;
        } else {
            AppendForDataFile(out, Latin1Char(c));
            ++i;
        }
    }
    return out;
}

bool CoordTextHolds(double latDeg, double lonDeg) {
    const CoordText text = PositionToCoordText(SimPosition{latDeg, lonDeg, 0.0});
    const SimPosition back = CoordTextToPosition(text.LatText, text.LonText);
    // The text keeps ten-thousandths of a minute: about 2e-6 degrees.
    constexpr double kTolerance = 1e-5;
    return std::fabs(back.LatDeg - latDeg) < kTolerance &&
           std::fabs(back.LonDeg - lonDeg) < kTolerance;
}

std::string FlightGearRecordLine(const FlightGearSpot& spot) {
    const CoordText text = PositionToCoordText(SimPosition{spot.latDeg, spot.lonDeg, 0.0});
    const long long feet = std::llround(spot.altitudeFt);
    std::string line = "0,,";
    line += text.LatText;
    line += ',';
    line += text.LonText;
    line += ',';
    line += std::to_string(feet);
    line += ",0,1,0,0,0,";
    line += DataFileText(spot.icao);
    line += ',';
    line += DataFileText(spot.name);
    line += ',';
    line += DataFileText(spot.place);
    return line;
}

FlightGearSpot SpotOfTower(const std::string& icao, const TwrTower& tower,
                           const AptAirport* airport) {
    FlightGearSpot spot;
    spot.icao = icao;
    spot.latDeg = tower.latDeg;
    spot.lonDeg = tower.lonDeg;
    spot.altitudeFt = tower.heightM * kFeetPerMetre;
    if (airport) {
        spot.name = airport->name;
        spot.altitudeFt += airport->elevationFt;
        if (!airport->viewpoints.empty())
            spot.place = airport->viewpoints.front().name;
    }
    return spot;
}

std::vector<FlightGearSpot> SpotsOfAirports(const std::vector<AptAirport>& airports,
                                            const std::map<std::string, TwrTower>& towers) {
    std::vector<FlightGearSpot> spots;
    for (const AptAirport& a : airports) {
        const auto twr = towers.find(a.icao);
        if (twr != towers.end())
            spots.push_back(SpotOfTower(a.icao, twr->second, &a));
        for (std::size_t k = twr != towers.end() ? 1 : 0; k < a.viewpoints.size(); ++k) {
            const AptViewpoint& v = a.viewpoints[k];
            spots.push_back(
                {a.icao, a.name, v.name, v.latDeg, v.lonDeg, a.elevationFt + v.heightFt});
        }
    }
    return spots;
}

} // namespace tessarin
