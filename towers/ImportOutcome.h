#pragma once

#include "textfile/Result.h"

#include <string>

namespace tessarin {

// How an import into the data file ended: of a tower import file or of
// FlightGear's airport data.
struct ImportOutcome {
    Status status;          // failed: nothing was written
    std::string notice;     // with a failure the user can mend: the character named
    bool overLimit = false; // failed because the table would pass kTowerSlots records
    int recordsAfter = 0;   // with overLimit: the records the import would have made
    int added = 0;          // record lines appended to the data file
    int known = 0;          // FlightGear spots whose position text the data file already held
    // Left out because the next load would refuse them: a line longer than
    // the data file allows, or a number field it cannot read or an empty
    // latitude, longitude or altitude.
    int tooLong = 0;
    int unreadable = 0;
    // Rows of the source refused as malformed: a number that is no finite
    // number or lies outside its range.
    int malformed = 0;
    // A failure: the file that stopped the import and why, for the user.
    std::string failedFile;
    std::string reason;
};

} // namespace tessarin
