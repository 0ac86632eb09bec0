#pragma once

#include <cstddef>
#include <string>

namespace tessarin {

struct FlightGearImportOutcome;

// The texts that end an import of FlightGear data, with their numbers in.
// A failure other than the record limit gets the import's failure message.
std::string FlightGearImportMessage(const FlightGearImportOutcome& outcome);

// The progress dialog's line for the spots read so far.
std::string ImportProgressText(std::size_t records);

} // namespace tessarin
