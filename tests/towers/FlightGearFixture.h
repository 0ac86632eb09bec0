#pragma once

#include "TowerFolder.h"
#include "tests/support/Gzip.h"
#include "towers/AptDat.h"

#include <filesystem>
#include <string>
#include <string_view>

// Hand-made FlightGear airport data: a few airports of apt.dat, and the
// twr.xml files that go with some of them.
namespace flightgear_fixture {

// Latitudes and longitudes are chosen so that their coordinate texts can be
// worked out by hand (0.75 degrees is 45 minutes, and so on).
inline std::string AptDat(const std::string& eol = "\n") {
    const char* lines[] = {
        "I",
        "1000 Version - hand-made test data, free text after the number",
        "",
        // A viewpoint before any airport belongs to none.
        "14   10.00000000   10.00000000   10 0 Orphan",
        "1    13 1 1 PHNL Honolulu Intl",
        "100 45.72 1 0 0.25 1 3 0 04L 21.30 -157.93 0 0 3 0 1 0 22R 21.33 -157.91 0 0 3 0 1 0",
        "14   21.31745400 -157.91603000   50 0 Tower Viewpoint",
        "1   100 0 0 XNOV No Viewpoint Field",
        "110 2 0.25 0.00 Pavement 14 with a 14 in it",
        "1    141 1 0 RJAA NARITA INTL",
        "14   35.75000000  140.37500000   50 0 ATC Tower",
        "14   35.77500000  140.39166667   30.6 0 Deck 2",
        "17    20 0 0 XHEL City   Heliport",
        "14   35.68000000  139.76000000   10 0 Roof",
        // Latin-1: e acute has no form in code page 932 (it is folded to e), the
        // degree sign has.
        "1     50 0 0 LFXX A\xE9rodrome 10\xB0 Est",
        "14   45.50000000    5.25000000   20 0 Tour, Nord; Est",
        "1    10 0 0 EGXX West Field",
        "14   51.50000000   -0.50000000   20 0 Tower",
        "1   60 0 0 XTWR Twr Only Field",
        "99",
        "14   20.00000000   20.00000000   10 0 After the end",
    };
    std::string text;
    for (const char* l : lines)
        text += std::string(l) + eol;
    return text;
}

inline std::string TwrXml(const std::string& lat, const std::string& lon, const std::string& elev) {
    return "<?xml version='1.0' encoding='ISO-8859-1'?>\n<PropertyList>\n  <tower>\n    <twr>\n"
           "      <lon>" +
           lon + "</lon>\n      <lat>" + lat + "</lat>\n      <elev-m>" + elev +
           "</elev-m>\n    </twr>\n  </tower>\n</PropertyList>\n";
}

// The record lines the import of AptDat() makes with the twr.xml files of
// PutScenery().
inline const char* const kSpotLines[] = {
    "0,,21:19:2000,-157:55:5000,63,0,1,0,0,0,PHNL,Honolulu Intl,Tower Viewpoint",
    "0,,35:45:0000,140:22:5000,191,0,1,0,0,0,RJAA,NARITA INTL,ATC Tower",
    "0,,35:46:5000,140:23:5000,172,0,1,0,0,0,RJAA,NARITA INTL,Deck 2",
    "0,,35:40:8000,139:45:6000,30,0,1,0,0,0,XHEL,City Heliport,Roof",
    "0,,45:30:0000,5:15:0000,70,0,1,0,0,0,LFXX,Aerodrome 10° Est,Tour， Nord； Est",
    "0,,51:30:0000,-0:30:0000,30,0,1,0,0,0,EGXX,West Field,Tower",
    "0,,10:06:0000,20:12:0000,70,0,1,0,0,0,XTWR,Twr Only Field,",
};

inline void Put(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    tessarin::testsupport::WriteFile(path.string(), bytes);
}

// Two scenery folders: the first moves PHNL's viewpoint (15.24 m is 50 ft),
// the second holds another PHNL (not used: the first folder wins), the only
// twr.xml of XTWR, and one outside the I/C/A layout (not where FlightGear looks).
inline void PutScenery(const std::filesystem::path& first, const std::filesystem::path& second) {
    Put(first / "Airports/P/H/N/PHNL.twr.xml", TwrXml("21.32", "-157.925", "15.24"));
    Put(second / "Airports/P/H/N/PHNL.twr.xml", TwrXml("1.0", "1.0", "1.0"));
    Put(second / "Airports/X/T/W/XTWR.twr.xml", TwrXml("10.1", "20.2", "3.048"));
    Put(second / "Airports/RJAA.twr.xml", TwrXml("2.0", "2.0", "2.0"));
}

// The parser fed the text in pieces of `piece` bytes, then finished.
inline void FeedInPieces(tessarin::AptDatParser& parser, std::string_view text, std::size_t piece) {
    for (std::size_t at = 0; at < text.size(); at += piece)
        parser.Feed(text.substr(at, piece));
    parser.Finish();
}

using tessarin::testsupport::Gzip;

} // namespace flightgear_fixture
