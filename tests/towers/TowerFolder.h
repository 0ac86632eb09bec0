#pragma once

#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"
#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "towers/TowerRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The tower tests read and write raw file bytes with the shared helpers.
using tessarin::testsupport::ReadFile;
using tessarin::testsupport::WriteFile;

// A temporary folder per test, with helpers to put and read files.
class TowerFolder : public ::testing::Test {
protected:
    tessarin::testsupport::TempFolder temp{"tessarin-towers"};

    std::string Path(const std::string& name) const { return temp.Path(name); }

    // UTF-8 text written as code page 932.
    static void PutText(const std::string& path, const std::string& utf8) {
        auto bytes = tessarin::cp932::Encode(utf8);
        ASSERT_TRUE(bytes) << bytes.message;
        WriteFile(path, *bytes);
    }
    static std::string Text(const std::string& path) {
        auto text = tessarin::textfile::ReadText(path);
        return text ? *text : std::string("<unreadable>");
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::symlink_status(temp.root() / name));
    }

    // Makes the folder read-only and runs `f` as an ordinary user.
    void InReadOnlyFolder(const std::function<void()>& f) {
        temp.MakeReadOnly();
        tessarin::testsupport::AsOrdinaryUser(f);
        temp.MakeWritable();
    }
};

// A table with `records` in the first slots and TowerLastIndex on the last.
inline tessarin::TowerTable TableOf(const std::vector<tessarin::TowerRecord>& records) {
    tessarin::TowerTable t;
    t.Recreate(tessarin::kTowerSlots);
    for (std::size_t i = 0; i < records.size(); ++i)
        t.slots[i] = records[i];
    t.TowerLastIndex = static_cast<std::int16_t>(records.empty() ? 0 : records.size() - 1);
    return t;
}

// The three header lines a save writes, with the given date.
inline std::string TowerHeader(const std::string& date) {
    const std::string rule = ";" + std::string(51, '-') + "\r\n";
    return rule + ";    Tessarin DataFile  Update:" + date + "\r\n" + rule;
}
