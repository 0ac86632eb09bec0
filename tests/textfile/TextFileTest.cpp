#include "textfile/TextFile.h"

#include "tests/support/CaseName.h"
#include "tests/support/Crash.h"
#include "tests/support/Fifo.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <unistd.h>
#include <utility>
#include <vector>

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

TEST_F(TempDir, AFileOverTheLimitIsRefused) {
    WriteFile(Path("a.txt"), "12345");
    EXPECT_EQ(*textfile::ReadBytes(Path("a.txt"), 5), "12345");
    const auto over = textfile::ReadBytes(Path("a.txt"), 4);
    EXPECT_FALSE(over);
    EXPECT_NE(over.message.find("a.txt"), std::string::npos) << over.message;
    // A sparse gigabyte is refused as well.
    {
        std::ofstream sparse(Path("big.txt"), std::ios::binary);
    }
    fs::resize_file(Path("big.txt"), std::uintmax_t{1} << 30);
    EXPECT_FALSE(textfile::ReadBytes(Path("big.txt"), 1024 * 1024));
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

// ---- What is read, what is replaced, what is left behind ----

namespace {

struct ReadCase {
    const char* name;
    // Puts the thing to read at `path`.
    void (*make)(const testsupport::TempFolder& temp, const std::string& path);
    bool readable;
};

const ReadCase kReadCases[] = {
    {"RegularFile", [](const testsupport::TempFolder&, const std::string& p) { WriteFile(p, "x"); },
     true},
    {"LinkToARegularFile",
     [](const testsupport::TempFolder& t, const std::string& p) {
         WriteFile(t.Path("target"), "x");
         fs::create_symlink(t.Path("target"), p);
     },
     true},
    {"Fifo", [](const testsupport::TempFolder&, const std::string& p) { testsupport::MakeFifo(p); },
     false},
    {"LinkToAFifo",
     [](const testsupport::TempFolder& t, const std::string& p) {
         testsupport::MakeFifo(t.Path("target"));
         fs::create_symlink(t.Path("target"), p);
     },
     false},
    {"CharacterDevice",
     [](const testsupport::TempFolder&, const std::string& p) {
         fs::create_symlink("/dev/null", p);
     },
     false},
    {"Folder",
     [](const testsupport::TempFolder&, const std::string& p) { fs::create_directory(p); }, false},
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadKind : public TempDir, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadKind, OnlyRegularFilesAreReadAndNothingWaits) {
    const std::string path = Path("file");
    GetParam().make(temp, path);
    const std::string target = fs::is_symlink(path) ? fs::read_symlink(path).string() : path;
    Result<std::string> got = Result<std::string>::Fail("not run");
    testsupport::RunBesideFifo(target, "fed\r\n", [&] { got = textfile::ReadBytes(path); });
    EXPECT_EQ(static_cast<bool>(got), GetParam().readable) << got.message;
    if (got) {
        EXPECT_EQ(*got, "x");
    } else {
        EXPECT_NE(got.message.find(path), std::string::npos) << got.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadKind, ::testing::ValuesIn(kReadCases), testsupport::CaseName());

struct ReadOnlyCase {
    const char* name;
    bool asOrdinaryUser; // the file belongs to root either way
    fs::perms fileMode;
    bool replaced;
};

constexpr fs::perms kRead = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kWrite =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

const ReadOnlyCase kReadOnlyCases[] = {
    {"ReadOnlyForEveryoneAsRoot", false, kRead, false},
    {"ReadableByTheOwnerOnlyAsRoot", false, fs::perms::owner_read, false},
    {"ReadOnlyForEveryoneAsUser", true, kRead, false},
    {"WritableByTheOwnerOnlyAsUser", true, kRead | fs::perms::owner_write, false},
    {"WritableForEveryoneAsUser", true, kRead | kWrite, true},
    {"WritableByTheOwnerAsRoot", false, kRead | fs::perms::owner_write, true},
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadOnlyTarget : public TempDir, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTarget, IsAWriteFailureThatChangesNothing) {
    const ReadOnlyCase& c = GetParam();
    if (c.asOrdinaryUser && ::geteuid() != 0)
        GTEST_SKIP() << "writing as a user other than the file's owner needs root";
    // Anyone may add and rename entries in the folder: only the file says no.
    fs::permissions(temp.root(), fs::perms::all);
    WriteFile(Path("a.dat"), "old");
    WriteFile(Path("a.bak"), "older");
    fs::permissions(Path("a.dat"), c.fileMode);
    auto write = [&] {
        Status first = textfile::WriteBytesAtomic(Path("a.dat"), "new");
        Status second = textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "newer", Path("a.bak"));
        return std::pair(first, second);
    };
    auto [plain, withBackup] = c.asOrdinaryUser ? testsupport::AsOrdinaryUser(write) : write();

    EXPECT_EQ(static_cast<bool>(plain), c.replaced) << plain.message;
    EXPECT_EQ(static_cast<bool>(withBackup), c.replaced) << withBackup.message;
    EXPECT_EQ(fs::status(Path("a.dat")).permissions() & fs::perms::all, c.fileMode);
    EXPECT_EQ(temp.EntryCount(), 2);
    if (c.replaced) {
        EXPECT_EQ(testsupport::ReadFile(Path("a.dat")), "newer");
        EXPECT_EQ(testsupport::ReadFile(Path("a.bak")), "new");
    } else {
        EXPECT_NE(plain.message.find(Path("a.dat")), std::string::npos) << plain.message;
        EXPECT_EQ(testsupport::ReadFile(Path("a.dat")), "old");
        EXPECT_EQ(testsupport::ReadFile(Path("a.bak")), "older");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyTarget, ::testing::ValuesIn(kReadOnlyCases),
                         testsupport::CaseName());

// A write that dies after its temporary copy is complete, as a crash would.
bool CrashMidWrite(const std::string& path) {
    return testsupport::RunUntilCrash([&] {
        auto pending = textfile::PrepareAtomicWrite(path, std::string(4096, 'n'));
        testsupport::CrashNow(static_cast<bool>(pending));
    });
}

// Names that look like leftovers but are not the writer's own: they stay.
const std::vector<std::string> kNotLeftovers = {
    ".a.dat.tmp12345",  ".a.dat.tmp1234567", ".a.dat.tmpAb-123", ".a.dat.tmpAb.123",
    ".b.dat.tmpAbC123", "a.dat.tmpAbC123",   ".a.dat.tmp",       ".a.datxtmpAbC123",
    ".a.bak.link12345", ".a.dat.bakAbC123",  ".a.bak.tmpAbC123",
};

} // namespace

TEST_F(TempDir, CrashedWritesLeaveCopiesThatTheNextSaveOfThatFileRemoves) {
    WriteFile(Path("a.dat"), "old");
    for (const std::string& name : kNotLeftovers)
        WriteFile(temp.Path(name), "keep");
    fs::create_directory(Path(".a.dat.tmpFolder"));
    fs::create_symlink(Path("a.dat"), Path(".a.dat.tmpSymLnk"));
    testsupport::TempFolder other{"tessarin-textfile-other"};
    WriteFile(other.Path(".a.dat.tmpAbC123"), "keep");
    const std::vector<std::string> before = temp.Names();
    for (int crash = 0; crash < 5; ++crash)
        ASSERT_TRUE(CrashMidWrite(Path("a.dat")));
    ASSERT_EQ(temp.EntryCount(), static_cast<int>(before.size()) + 5);
    EXPECT_EQ(testsupport::ReadFile(Path("a.dat")), "old");

    ASSERT_TRUE(textfile::WriteBytesAtomic(Path("a.dat"), "new"));
    EXPECT_EQ(temp.Names(), before);
    EXPECT_EQ(testsupport::ReadFile(Path("a.dat")), "new");
    EXPECT_EQ(testsupport::ReadFile(Path(".a.dat.tmpSymLnk")), "new"); // the link is still there
    EXPECT_EQ(testsupport::ReadFile(other.Path(".a.dat.tmpAbC123")), "keep");
}

TEST_F(TempDir, ABackupRemovesTheLinksACrashedBackupLeft) {
    WriteFile(Path("a.dat"), "old");
    for (const std::string& name : kNotLeftovers)
        WriteFile(temp.Path(name), "keep");
    const std::vector<std::string> before = temp.Names();
    // A backup that died between linking and renaming leaves the link.
    fs::create_hard_link(Path("a.dat"), Path(".a.bak.linkAbC123"));
    fs::create_hard_link(Path("a.dat"), Path(".a.bak.link0zZ9aA"));

    ASSERT_TRUE(textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "new", Path("a.bak")));
    std::vector<std::string> expected = before;
    expected.push_back("a.bak");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(temp.Names(), expected);
    EXPECT_EQ(testsupport::ReadFile(Path("a.bak")), "old");
}

TEST_F(TempDir, SavingOntoAFolderFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(Path("a.dat"));
    WriteFile(Path("a.dat/inside"), "kept");
    const Status plain = textfile::WriteBytesAtomic(Path("a.dat"), "new");
    const Status withBackup =
        textfile::WriteBytesAtomicWithBackup(Path("a.dat"), "new", Path("a.bak"));
    EXPECT_FALSE(plain);
    EXPECT_FALSE(withBackup);
    EXPECT_NE(plain.message.find(Path("a.dat")), std::string::npos) << plain.message;
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"a.dat"});
    EXPECT_EQ(testsupport::ReadFile(Path("a.dat/inside")), "kept");
}
