#include "textfile/TextFile.h"

#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace tessarin;
using testsupport::WriteFile;

namespace {

class TempDir : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"tessarin-textfile"};
    std::string Path(const char* name) const { return temp.Path(name); }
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
    WriteFile(Path("a.txt"), "old content that is longer");
    ASSERT_TRUE(textfile::WriteBytesAtomic(Path("a.txt"), "new"));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "new");
    EXPECT_EQ(temp.EntryCount(), 1);
}

TEST_F(TempDir, UnencodableTextWritesNothing) {
    WriteFile(Path("a.txt"), "old");
    auto s = textfile::WriteTextAtomic(Path("a.txt"), "caf\xC3\xA9");
    EXPECT_FALSE(s);
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "old");
}

TEST_F(TempDir, ReadOnlyFolderLeavesOldFileAndReportsFailure) {
    WriteFile(Path("a.txt"), "old");
    temp.MakeReadOnly();
    auto s = testsupport::AsOrdinaryUser(
        [&] { return textfile::WriteBytesAtomic(Path("a.txt"), "new"); });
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
    WriteFile(Path("a.txt"), "old");
    fs::permissions(Path("a.txt"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(textfile::WriteBytesAtomic(Path("a.txt"), "new"));
    EXPECT_EQ(fs::status(Path("a.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TempDir, BackupHoldsThePreviousContent) {
    WriteFile(Path("a.dat"), "first");
    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "second", Path("a.bak")));
    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "third", Path("a.bak")));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.dat")), "third");
    EXPECT_EQ(*textfile::ReadBytes(Path("a.bak")), "second");
    EXPECT_EQ(temp.EntryCount(), 2); // no temporary or link names left behind
}

TEST_F(TempDir, NoPreviousFileLeavesAnOlderBackupAlone) {
    WriteFile(Path("a.bak"), "older");
    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "new", Path("a.bak")));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.bak")), "older");
}

TEST_F(TempDir, BackupThatCannotBeMadeDoesNotStopTheWrite) {
    WriteFile(Path("a.dat"), "old");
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

TEST_F(TempDir, PreparedWriteTouchesNothingUntilCommitted) {
    WriteFile(Path("a.txt"), "old");
    {
        auto pending = textfile::PrepareAtomicWrite(Path("a.txt"), "new");
        ASSERT_TRUE(pending) << pending.message;
        EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "old");
        EXPECT_EQ(temp.EntryCount(), 2); // the target and the synced temporary file
    }
    // Dropped without Commit: the old content stays and the temporary file goes.
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "old");
    EXPECT_EQ(temp.EntryCount(), 1);

    auto pending = textfile::PrepareAtomicWrite(Path("a.txt"), "new");
    ASSERT_TRUE(pending);
    ASSERT_TRUE(pending->Commit());
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt")), "new");
    EXPECT_EQ(temp.EntryCount(), 1);
    EXPECT_FALSE(pending->Commit()); // a second commit has nothing left to write
}

TEST_F(TempDir, KeepAsBackupNeedsARegularFile) {
    EXPECT_FALSE(textfile::KeepAsBackup(Path("missing.dat"), Path("missing.bak")));
    EXPECT_FALSE(textfile::Exists(Path("missing.bak")));
    fs::create_directory(Path("folder"));
    EXPECT_FALSE(textfile::KeepAsBackup(Path("folder"), Path("folder.bak")));
    WriteFile(Path("a.dat"), "data");
    EXPECT_TRUE(textfile::KeepAsBackup(Path("a.dat"), Path("a.bak")));
    EXPECT_EQ(*textfile::ReadBytes(Path("a.dat")), "data"); // never moved
    EXPECT_EQ(*textfile::ReadBytes(Path("a.bak")), "data");
}
