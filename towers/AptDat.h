#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// FlightGear's airport data file, apt.dat: a line "I" or "A", a version line
// ("1000 Version - ..."), then rows that each begin with a row code. Row 1
// (land airport), 16 (seaplane base) and 17 (heliport) start an airport:
// "1 elevation-ft has-tower 0 ICAO name..."; row 14 is a tower viewpoint of
// the airport above it: "14 lat lon height-ft 0 name...", its height counted
// from the airport's elevation. Row 99 ends the file.
namespace tessarin {

struct AptViewpoint {
    double latDeg = 0;
    double lonDeg = 0;
    double heightFt = 0; // above the airport's elevation
    std::string name;    // bytes as in the file
};

struct AptAirport {
    std::string icao;
    std::string name; // bytes as in the file (Latin-1, now and then UTF-8)
    double elevationFt = 0;
    std::vector<AptViewpoint> viewpoints;
};

// True when the text starts as apt.dat does: the first line "I" or "A"
// (spaces and line ends aside), the second starting with the version number.
// Lines may end in LF, CR LF or CR.
// `head` needs to hold the first two lines, or all of a shorter file.
bool LooksLikeAptDat(std::string_view head);

// FlightGear's longest line is a few hundred bytes; a longer one is no
// apt.dat, and it is not kept whole.
inline constexpr std::size_t kMaxAptLineBytes = 64 * 1024;

// Reads apt.dat text given in pieces of any size (line ends LF, CR LF or CR).
// An airport or viewpoint row whose numbers are not finite or lie outside
// their range (latitude, longitude, elevation and height) is refused as
// malformed, and counted.
class AptDatParser {
public:
    // The next piece of the file's text.
    void Feed(std::string_view bytes);
    // The end of the file: reads a last line without its line end.
    void Finish();

    // False once the first two lines have shown that this is no apt.dat.
    bool HeaderOk() const { return headerOk_; }
    const std::vector<AptAirport>& Airports() const { return airports_; }
    std::vector<AptAirport>& Airports() { return airports_; }
    // Tower viewpoints read so far.
    std::size_t ViewpointCount() const { return viewpoints_; }
    // Airport and viewpoint rows refused as malformed.
    std::size_t MalformedRows() const { return malformed_; }
    // True once a line longer than kMaxAptLineBytes came: nothing more is read.
    bool LineTooLong() const { return lineTooLong_; }

private:
    void Line(std::string_view line);

    std::string carry_;     // a line cut by the end of a piece
    std::string firstLine_; // kept for the check of the version line
    int lineNumber_ = 0;
    bool headerOk_ = true;
    bool ended_ = false;     // row 99 seen
    bool inAirport_ = false; // the last airport row was read; viewpoints belong to it
    bool afterCr_ = false;   // the last piece ended in CR: an LF next ends no line
    bool lineTooLong_ = false;
    std::size_t viewpoints_ = 0;
    std::size_t malformed_ = 0;
    std::vector<AptAirport> airports_;
};

} // namespace tessarin
