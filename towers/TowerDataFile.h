#pragma once

#include "towers/ImportOutcome.h"
#include "towers/TowerRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The tower data file's rules for its lines, its record count and its
// creation, in one place for the loader and the imports: what an import
// writes is judged by the very rules the next load applies.
namespace tessarin {

// A line longer than this many characters (its line end not counted) fails
// the load.
inline constexpr std::size_t kMaxTowerLineChars = 32765;

// What a load makes of one line of the data text.
enum class TowerLine {
    Blank,      // blank or comment: no record
    Record,     // a record with latitude, longitude and altitude
    TooLong,    // over kMaxTowerLineChars characters: the load fails
    BadNumber,  // a number field that is no number in -32768..32767: the load fails
    NotPresent, // latitude, longitude or altitude empty: the load stops there
};

// Reads one line (the text between two line feeds, its CR kept) as a load
// does. For Record and NotPresent `slot` holds every field; for BadNumber
// the fields before the bad one, and the later ones as in a new slot. Blank
// and TooLong leave `slot` alone.
TowerLine ReadTowerLine(std::string_view raw, TowerRecord& slot);

// The same verdict, without the record.
TowerLine CheckTowerLine(std::string_view raw);

// The next line a load reads from a data text, `at` standing just after a
// line feed: the CRs and LFs in front are skipped as blank lines, and the line
// runs to, not including, its line feed (its CR kept); `at` then stands after
// that line feed. Nothing when no line feed follows: that rest is never read.
// The loader and every check of an import walk a text with this one rule.
std::optional<std::string_view> NextTowerLine(std::string_view text, std::size_t& at);

// A line an import wants to append (without its CR LF), split at line feeds
// as a load splits it: the verdict for the first part a load would refuse,
// else Record when some part is a record and Blank when none is. `records`
// receives the number of record parts.
TowerLine CheckNewTowerLine(std::string_view line, std::size_t& records);

// The record lines of a data text as a load counts them while it reads:
// every line after the first that is not blank once its comment is cut off,
// up to the last line feed.
std::size_t CountTowerRecordLines(std::string_view text);

// Creates a missing data file empty, as a load finds it; false when the file
// is missing and cannot be created.
bool EnsureTowerFile(const std::string& path);

// The lines an import offers (each ended by CR LF) without those the next
// load would refuse, each one left out counted in `outcome` by its reason;
// `records` receives the records the kept lines hold.
std::string LoadableNewLines(std::string_view lines, ImportOutcome& outcome, std::size_t& records);

// False, with the outcome's overLimit and recordsAfter set, when the data
// text an import would write holds more records than the table has slots.
bool WithinRecordLimit(std::string_view newDataText, ImportOutcome& outcome);

} // namespace tessarin
