#include "textfile/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tessarin;

namespace {

class TempDir : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tessarin-textfile-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data());
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    static void Put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

} // namespace

TEST_F(TempDir, WritesAndReadsTextInCodePage932) {
    ASSERT_TRUE(textfile::WriteTextAtomic(Path("a.txt"), "羽田,ﾀﾜｰ\r\n"));
    auto bytes = textfile::ReadBytes(Path("a.txt"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "\x89\x48\x93\x63,\xC0\xDC\xB0\r\n");
    auto text = textfile::ReadText(Path("a.txt"));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "羽田,ﾀﾜｰ\r\n");
}

TEST_F(TempDir, ReplacesExistingContentAndLeavesNoTemporaryFile) {
    Put(Path("a.txt"), "old content that is longer");
    ASSERT_TRUE(textfile::WriteBytesAtomic(Path("a.txt"), "new"));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "new");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(TempDir, UnencodableTextWritesNothing) {
    Put(Path("a.txt"), "old");
    auto s = textfile::WriteTextAtomic(Path("a.txt"), "caf\xC3\xA9");
    EXPECT_FALSE(s);
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "old");
}

TEST_F(TempDir, ReadOnlyFolderLeavesOldFileAndReportsFailure) {
    Put(Path("a.txt"), "old");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    // Root ignores folder permissions: write as an ordinary user for the call.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    auto s = textfile::WriteBytesAtomic(Path("a.txt"), "new");
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.message.empty());
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "old");
}

TEST_F(TempDir, MissingFolderAndMissingFileFail) {
    EXPECT_FALSE(textfile::WriteBytesAtomic(Path("nope/a.txt"), "x"));
    EXPECT_FALSE(textfile::ReadBytes(Path("missing.txt")));
    EXPECT_FALSE(textfile::Exists(Path("missing.txt")));
}

TEST_F(TempDir, KeepsPermissionsOfTheReplacedFile) {
    Put(Path("a.txt"), "old");
    fs::permissions(Path("a.txt"), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read);
    ASSERT_TRUE(textfile::WriteBytesAtomic(Path("a.txt"), "new"));
    EXPECT_EQ(fs::status(Path("a.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TempDir, BackupHoldsThePreviousContent) {
    Put(Path("a.dat"), "first");
    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "second", Path("a.bak")));
    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "third", Path("a.bak")));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.dat")), "third");
    EXPECT_EQ(*textfile::ReadBytes(Path("a.bak")), "second");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 2); // no temporary or link names left behind
}

TEST_F(TempDir, NoPreviousFileLeavesAnOlderBackupAlone) {
    Put(Path("a.bak"), "older");
    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "new", Path("a.bak")));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.bak")), "older");
}

TEST_F(TempDir, BackupThatCannotBeMadeDoesNotStopTheWrite) {
    Put(Path("a.dat"), "old");
    fs::create_directory(Path("a.bak")); // a folder where the backup should go
    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "new", Path("a.bak")));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.dat")), "new");
    EXPECT_TRUE(fs::is_directory(Path("a.bak")));
}

TEST(PathParts, FolderAndName) {
    EXPECT_EQ(textfile::FolderOf("towers.dat"), ".");
    EXPECT_EQ(textfile::FolderOf("/towers.dat"), "/");
    EXPECT_EQ(textfile::FolderOf("/a/b/towers.dat"), "/a/b");
    EXPECT_EQ(textfile::NameOf("/a/b/towers.dat"), "towers.dat");
    EXPECT_EQ(textfile::NameOf("towers.dat"), "towers.dat");
}
