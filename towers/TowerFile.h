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
    // message (unreadable file, bad number, too many records, overlong line).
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
Status SaveTowerFile(const std::string& path, const TowerTable& table, std::int16_t lastIndex);

// The backup's name: a three-character extension replaced by "bak",
// otherwise ".bak" appended.
std::string BackupFileName(const std::string& path);

// Takes the next comma-separated field off the front of `rest`.
std::string NextTowerField(std::string& rest);

} // namespace tessarin
