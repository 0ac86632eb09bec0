#pragma once

#include "textfile/Result.h"

#include <string>

// Reading the two files of a tower import: the data file, and the picked
// file, which may be anything.
namespace tessarin {

// The data file's whole text, from code page 932; why not on failure.
Result<std::string> ReadDataText(const std::string& path);

// The picked import file's text, in code page 932 or in UTF-8 (see
// ReadImportBytes); a UTF-8 file must hold only characters code page 932 has,
// as its lines are written into the data file. Read a piece at a time, it is
// refused at its first line that shows it is no tower import file (the
// header missing, gzip data, past kTowerImportLimit bytes), so that a huge
// file of something else costs little. A file meant as FlightGear's twr.xml
// says why FlightGear would not read it either. Why it cannot be imported on
// failure, with the line that names a character code page 932 lacks also as
// the notice.
Result<std::string> ReadImportFile(const std::string& path, std::string& notice);

// The reason given for a file that does not begin with the import header.
std::string NotAnImportFile();

} // namespace tessarin
