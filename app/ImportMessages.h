#pragma once

#include <cstddef>
#include <string>

namespace tessarin {

struct ImportOutcome;

// The text that ends an import of a tower import file, with the records left
// out and why. A failure other than the record limit gets
// ImportFailureMessage.
std::string TowerImportMessage(const ImportOutcome& outcome);

// The texts that end an import of FlightGear data, with their numbers in.
// A failure other than the record limit gets ImportFailureMessage.
std::string FlightGearImportMessage(const ImportOutcome& outcome);

// The import's failure message, its first lines as they always were, then
// why it failed and the file that made it fail.
std::string ImportFailureMessage(const std::string& reason, const std::string& file);

// The progress dialog's line for the spots read so far.
std::string ImportProgressText(std::size_t records);

} // namespace tessarin
