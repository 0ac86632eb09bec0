#include "tests/manager/DataFolder.h"

#include "textfile/TextFile.h"

#include <filesystem>
#include <stdexcept>

namespace tessarin::testing_support {

namespace fs = std::filesystem;

std::string DataFolder::backupFile() const {
    return temp_.Path("towers.bak");
}

void DataFolder::WriteRecords(const std::vector<std::string>& lines) const {
    std::string text = ";---------------------------------------------------\r\n"
                       ";    Tessarin DataFile  Update:2024/01/01\r\n"
                       ";---------------------------------------------------\r\n";
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    if (!textfile::WriteTextAtomic(dataFile_, text)) {
        throw std::runtime_error("cannot write test data file");
    }
}

std::string DataFolder::Bytes() const {
    auto bytes = textfile::ReadBytes(dataFile_);
    return bytes ? *bytes : std::string();
}

std::vector<std::string> DataFolder::RecordLines() const {
    std::vector<std::string> out;
    auto text = textfile::ReadText(dataFile_);
    if (!text) {
        return out;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find("\r\n", start);
        if (end == std::string::npos) {
            end = text->size();
        }
        const std::string line = text->substr(start, end - start);
        if (!line.empty() && line[0] != ';') {
            out.push_back(line);
        }
        start = end + 2;
    }
    return out;
}

void DataFolder::RemoveFolder() const {
    fs::remove_all(folder_);
}

std::string RecordLine(const std::string& name, const std::string& place, const std::string& id) {
    return "0,,35:30:0000,139:15:0000,1000,0,1,0,0,0," + id + "," + name + "," + place;
}

} // namespace tessarin::testing_support
