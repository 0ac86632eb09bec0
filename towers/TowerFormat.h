#pragma once

#include <cstddef>
#include <string_view>

// Fixed texts of the tower data file and the tower import file.
namespace tessarin {

// Lines 1 and 3 of a data file: a semicolon and 51 hyphens.
inline constexpr std::string_view kTowerRuleLine =
    ";---------------------------------------------------";
// Line 2, followed by the date of the save ("yyyy/MM/dd").
inline constexpr std::string_view kTowerUpdateLine = ";    Tessarin DataFile  Update:";
inline constexpr std::size_t kTowerDateChars = 10;
inline constexpr std::string_view kCrLf = "\r\n";

// Characters the three header lines of a saved file take, line ends included.
// The import skips exactly this many characters of the data file unseen.
inline constexpr std::size_t kTowerHeaderChars = kTowerRuleLine.size() + 2 +
                                                 kTowerUpdateLine.size() + kTowerDateChars + 2 +
                                                 kTowerRuleLine.size() + 2;

// First line of a tower import file.
inline constexpr std::string_view kTowerImportHeader =
    ";-------- TowerDataFile Ver1.0 for Tessarin --------";

} // namespace tessarin
