#include "towers/FlightGearSpots.h"

#include "geo/CoordText.h"
#include "sim/Units.h"
#include "textfile/Utf8.h"
#include "towers/NameFolding.h"

#include <QChar>

#include <cmath>

namespace tessarin {

std::string DataFileText(std::string_view bytes) {
    // UTF-8 where the bytes form it, else Latin-1: the byte is the character.
    std::u32string chars;
    chars.reserve(bytes.size());
    const bool utf8 = utf8::IsWellFormed(bytes);
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = static_cast<unsigned char>(bytes[i]);
        i += utf8 ? utf8::NextStrict(bytes, i, cp) : 1;
        chars += cp;
    }
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const char32_t cp = chars[k];
        if (cp < 0x20 || cp == 0x7F) {
            out += ' '; // a control character has no place in a record line
            continue;
        }
        const bool beforeSmall = k + 1 < chars.size() && QChar::isLower(chars[k + 1]);
        const std::string folded =
            cp < 0x80 ? std::string(1, static_cast<char>(cp)) : FoldForCp932(cp, beforeSmall);
        for (const char c : folded) {
            if (c == ',')
                out += "，";
            else if (c == ';')
                out += "；";
            else
                out += c;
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
    spot.altitudeFt = tower.heightM / kMetresPerFoot;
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
