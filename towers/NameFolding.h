#pragma once

#include <string>

// Names from FlightGear's files in the letters code page 932 has.
namespace tessarin {

// One character as the data file can hold it, in UTF-8: itself where code
// page 932 has it; else its base Latin letters, the marks Unicode's
// decomposition separates dropped and a few letters without one spelled out
// (ß ss, æ ae, œ oe, þ th, đ d, ł l, ø o, ...), capitals kept capital; "?"
// when there is no such reading. A capital spelled with two letters is
// written "Ae" before a small letter ("Ærø" gives "Aero"), "AE" otherwise.
std::string FoldForCp932(char32_t cp, bool beforeSmallLetter);

} // namespace tessarin
