#pragma once

#include "textfile/Cp932.h"
#include "textfile/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

// A temporary folder per test, with helpers to put and read files.
class TowerFolder : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tessarin-towers-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override {
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir);
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    static void PutBytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // UTF-8 text written as code page 932.
    static void PutText(const std::string& path, const std::string& utf8) {
        auto bytes = tessarin::cp932::Encode(utf8);
        ASSERT_TRUE(bytes) << bytes.message;
        PutBytes(path, *bytes);
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string Text(const std::string& path) {
        auto text = tessarin::textfile::ReadText(path);
        return text ? *text : std::string("<unreadable>");
    }
    bool Exists(const std::string& name) const {
        return std::filesystem::exists(std::filesystem::symlink_status(dir / name));
    }
    int EntryCount() const {
        int n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir))
            ++n;
        return n;
    }

    // Makes the folder read-only and runs `f` as an ordinary user (root
    // ignores folder permissions).
    void InReadOnlyFolder(const std::function<void()>& f) {
        using std::filesystem::perms;
        std::filesystem::permissions(dir, perms::owner_read | perms::owner_exec |
                                              perms::group_read | perms::group_exec |
                                              perms::others_read | perms::others_exec);
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::seteuid(65534), 0);
        }
        f();
        if (root) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        std::filesystem::permissions(dir, perms::owner_all, std::filesystem::perm_options::add);
    }
};

// The three header lines a save writes, with the given date.
inline std::string TowerHeader(const std::string& date) {
    const std::string rule = ";" + std::string(51, '-') + "\r\n";
    return rule + ";    Tessarin DataFile  Update:" + date + "\r\n" + rule;
}
