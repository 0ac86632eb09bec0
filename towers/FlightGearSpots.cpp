#include "towers/FlightGearSpots.h"

#include "geo/CoordText.h"
#include "textfile/Cp932.h"

#include <cmath>

namespace tessarin {
namespace {

constexpr double kFeetPerMetre = 1.0 / 0.3048;

// One character, as UTF-8 when code page 932 can write it, else "?".
void AppendForDataFile(std::string& out, std::string_view utf8Char, char32_t cp) {
    if (cp932::CodeOf(cp))
        out += utf8Char;
    else
        out += '?';
}

} // namespace

std::string DataFileText(std::string_view bytes) {
    const bool utf8 = cp932::IsWellFormedUtf8(bytes);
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
            char32_t cp = 0;
            const std::size_t len = cp932::NextCodePoint(bytes, i, cp);
            AppendForDataFile(out, bytes.substr(i, len), cp);
            i += len;
        } else {
            // Latin-1: the byte is the character's number.
            const char latin1[] = {static_cast<char>(0xC0 | (c >> 6)),
                                   static_cast<char>(0x80 | (c & 0x3F))};
            AppendForDataFile(out, std::string_view(latin1, 2), c);
            ++i;
        }
    }
    return out;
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
    // Without its airport the spot still needs a name to be listed by.
    spot.name = icao;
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
