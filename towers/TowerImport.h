#pragma once

#include "towers/ImportOutcome.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// The largest tower import file taken, in bytes: many times what a full
// table of tower records takes, and little enough to be read whole. A larger
// file is refused at the line that passes it, without being read on.
inline constexpr std::size_t kTowerImportLimit = 8 * 1024 * 1024;

// Appends to the data file every record line of the import file whose
// position (latitude, longitude and altitude text) does not yet occur in it.
// The import file must begin with kTowerImportHeader. The data file is code
// page 932; the import file is code page 932 or UTF-8 (ReadImportBytes), and
// a UTF-8 one with a character that code page 932 cannot hold fails the
// import (the character named in the notice). A line the next load would
// refuse is left out and counted; an import that would take the table past
// kTowerSlots records fails. The data file is replaced in one step: a
// failure leaves it as it was. No backup is made. A missing data file is
// left behind empty, as a load would.
ImportOutcome ImportTowerData(const std::string& importPath, const std::string& dataPath);

// The new data text for a data text and an import text as read (both UTF-8):
// the data text trimmed, the new lines appended and one more CR LF at the end.
// Nothing when the import text does not begin with the import header.
std::optional<std::string> ApplyTowerImport(std::string_view dataText, std::string_view importText);

// The import text after its header line, as the merge takes it; nothing when
// the text does not begin with the import header.
std::optional<std::string_view> ImportBody(std::string_view importText);

// The data text as the import works on it: spaces around it trimmed and one
// final CR LF removed.
std::string_view ImportDataText(std::string_view dataText);

// What the import writes back: that data text, a CR LF unless it ends in one,
// the appended lines and one more CR LF.
std::string AppendImportedLines(std::string_view data, std::string_view added);

// The record lines of the import text (the text after its header line) whose
// position text does not occur in the data text after its header, each ended
// by CR LF. Reads the data text once for all lines.
std::string MergeNewTowerLines(std::string_view dataText, std::string_view importText);

// The same result by the plain search of the data text once per import line.
// Slow for large files; the reference the fast merge is checked against.
std::string MergeNewTowerLinesPlain(std::string_view dataText, std::string_view importText);

// The text between the second and the fifth comma of a line; nothing when
// the line has fewer than five commas.
std::optional<std::string_view> TowerPositionText(std::string_view line);

// The data text without as many characters as a saved file's header lines
// take, cut unseen.
std::string_view ImportSearchedText(std::string_view dataText);

} // namespace tessarin
