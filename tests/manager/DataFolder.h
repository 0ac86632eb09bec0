#pragma once

#include "tests/support/TempFolder.h"
#include "towers/TowerRecord.h"

#include <string>
#include <vector>

namespace tessarin::testing_support {

// A temporary folder holding one tower data file, removed with the object.
class DataFolder {
public:
    const std::string& folder() const { return folder_; }
    // Absolute path of the data file "towers.dat" inside the folder.
    const std::string& dataFile() const { return dataFile_; }
    std::string backupFile() const;

    // Writes the data file: three comment header lines and the record lines
    // given (UTF-8, stored as code page 932, CR LF ends).
    void WriteRecords(const std::vector<std::string>& lines) const;
    // The data file's bytes, or an empty string when it is missing.
    std::string Bytes() const;
    // The data file's record lines (decoded, without comment lines).
    std::vector<std::string> RecordLines() const;
    // Removes the folder and everything in it, so that writes into it fail.
    void RemoveFolder() const;

private:
    testsupport::TempFolder temp_{"tessarin-manager"};
    std::string folder_ = temp_.root().string();
    std::string dataFile_ = temp_.Path("towers.dat");
};

// A record line as the data manager writes it.
std::string RecordLine(const std::string& name, const std::string& place,
                       const std::string& id = "ABCD");

} // namespace tessarin::testing_support
