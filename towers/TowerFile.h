#pragma once

#include "textfile/Result.h"
#include "towers/TowerRecord.h"

#include <cstdint>
#include <string>

namespace tessarin {

// What LoadTowerFile found.
struct TowerLoadResult {
    // Records read minus 1, never below 0; 0 on failure.
    std::int16_t lastIndex = 0;
    // True only when the whole file was read without a fault.
    bool complete = false;
    // The bad-line message ("ﾃﾞｰﾀが不正です。 約" N "行目", error icon) when a
    // record line was refused; empty otherwise.
    std::string badLineMessage;
    // Why the load failed, for the user, when it failed without the bad-line
    // message (unreadable file, bad number, too many records, overlong line),
    // or why it is incomplete (a last record line without its line feed,
    // which is not read). Names the file. Empty when complete.
    std::string failure;
};

// Fills table.slots from the data file (the caller has recreated the table).
// A missing file is created empty. Shows nothing itself.
TowerLoadResult LoadTowerFile(const std::string& path, TowerTable& table);

// Recreates the table with slots 0..30000, loads the file, and stores
// TowerLastIndex and LoadComplete.
TowerLoadResult LoadTowerTable(const std::string& path, TowerTable& table);

// Writes the present entries of slots 0..lastIndex with the header lines,
// keeping the previous file as the backup. At every instant the data file
// exists with its old or its new content; a failure leaves it as it was.
// The backup (BackupFileName) then holds the previous file, one generation;
// with no previous file no backup is made and an older one is left alone; a
// backup that cannot be made does not stop the save. The date of line 2 is
// today's local date. A character that code page 932 cannot hold fails the
// save before anything is touched.
Status SaveTowerFile(const std::string& path, const TowerTable& table, std::int16_t lastIndex);

// As above with the date text of line 2 given ("yyyy/MM/dd").
Status SaveTowerFile(const std::string& path, const TowerTable& table, std::int16_t lastIndex,
                     const std::string& dateText);

// The whole text SaveTowerFile writes (UTF-8, CR LF line ends).
std::string TowerFileText(const TowerTable& table, std::int16_t lastIndex,
                          const std::string& dateText);

// Today's local date as "yyyy/MM/dd".
std::string TowerDateText();

// Keeps the data file's current content as its backup (BackupFileName), one
// generation. The data file itself stays where it is, so there is never a
// moment without it. True when the backup now holds the data file's content;
// false when there is no data file or the backup could not be made.
bool BackupTowerFile(const std::string& path);

// The backup's name: a three-character extension replaced by "bak"
// (towers.dat -> towers.bak), otherwise ".bak" appended (towers -> towers.bak,
// towers.data -> towers.data.bak). Counted in characters; a dot that belongs
// to a folder name ("x./tw") is no extension.
std::string BackupFileName(const std::string& path);

// Takes the next comma-separated field off the front of `rest`: spaces around
// `rest` are removed first; a field ends at a comma, or at the carriage
// return of the line end. The last field of a line without its carriage
// return is the whole rest; once the line is used up, fields are empty.
std::string NextTowerField(std::string& rest);

// "ﾃﾞｰﾀが不正です。 約" + lineNumber + "行目".
std::string TowerBadLineMessage(int lineNumber);

} // namespace tessarin
