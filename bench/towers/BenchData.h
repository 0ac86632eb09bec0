#pragma once

#include "towers/TowerRecord.h"

#include <string>

namespace bench {

// A table of `records` entries with Japanese names in shuffled order, all in
// category 1, each at a position of its own.
tessarin::TowerTable MakeTable(int records);

// The position text of generated entry i (present in a generated data file),
// and one that occurs in no generated data file.
std::string KnownPosition(int i);
std::string NewPosition(int i);

// An import file text (UTF-8): the header, then `lines` record lines, every
// second one at a new position, the others at positions of entries
// 0..dataRecords-1. `positions` receives the lines' position texts, one per
// line, as grep -f reads them.
std::string MakeImportText(int lines, int dataRecords, std::string& positions);

// The data file SaveTowerFile would write for MakeTable(n), written once per
// size (without the program's code page converter).
const std::string& DataFile(int n);

// A folder of its own for the benchmark's files, removed at exit.
const std::string& BenchFolder();

void WriteFile(const std::string& path, const std::string& bytes);

} // namespace bench
