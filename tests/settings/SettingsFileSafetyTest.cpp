// merrowe.ini when it is not a plain writable file: a FIFO, a read-only file,
// and the hidden copies crashed saves left beside it.
#include "settings/IniFile.h"

#include "SettingsFiles.h"
#include "tests/support/CaseName.h"
#include "tests/support/Crash.h"
#include "tests/support/Fifo.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "textfile/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <unistd.h>

using namespace tessarin;
using namespace tessarin::testing;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

class SettingsSafety : public SettingsFolder {};

// The sample file's record with one value moved, so that a save changes the file.
AppSettings Moved(const std::string& path) {
    AppSettings s;
    EXPECT_TRUE(LoadSettings(path, s));
    s.WINDOWTOP += 15;
    return s;
}

TEST_F(SettingsSafety, FifoFailsTheLoadAndTheSaveWithoutWaiting) {
    testsupport::MakeFifo(Path());
    AppSettings s;
    s.VIEWINT = 777;
    bool loaded = true;
    testsupport::RunBesideFifo(Path(), Cp932(kSampleIni),
                               [&] { loaded = LoadSettings(Path(), s); });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(s.VIEWINT, 777);
    EXPECT_EQ(s.FILENAME, "");

    testsupport::RunBesideFifo(Path(), Cp932(kSampleIni), [&] { SaveSettings(Path(), s); });
    EXPECT_TRUE(fs::is_fifo(Path()));
    EXPECT_EQ(temp.EntryCount(), 1);
}

struct ReadOnlyCase {
    const char* name;
    bool asOrdinaryUser; // the file belongs to root either way
    fs::perms mode;
    bool saved;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr fs::perms kReadable =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

class SettingsReadOnly : public SettingsFolder,
                         public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(SettingsReadOnly, FileIsLeftAsTheUserMadeIt) {
    const ReadOnlyCase& c = GetParam();
    if (c.asOrdinaryUser && ::geteuid() != 0)
        GTEST_SKIP() << "writing as a user other than the file's owner needs root";
    fs::permissions(temp.root(), fs::perms::all); // the folder allows the rename
    WriteFile(Path(), Cp932(kSampleIni));
    const AppSettings moved = Moved(Path());
    fs::permissions(Path(), c.mode);
    if (c.asOrdinaryUser)
        testsupport::AsOrdinaryUser([&] { SaveSettings(Path(), moved); });
    else
        SaveSettings(Path(), moved);
    EXPECT_EQ(ReadFile(Path()) != Cp932(kSampleIni), c.saved);
    EXPECT_EQ(fs::status(Path()).permissions() & fs::perms::all, c.mode);
    EXPECT_EQ(temp.EntryCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsReadOnly,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyAsRoot", false, kReadable, false},
                                           ReadOnlyCase{"ReadOnlyAsUser", true, kReadable, false},
                                           ReadOnlyCase{"OwnerMayWriteAsUser", true,
                                                        kReadable | fs::perms::owner_write, false},
                                           ReadOnlyCase{"WritableForEveryoneAsUser", true,
                                                        kReadable | fs::perms::owner_write |
                                                            fs::perms::group_write |
                                                            fs::perms::others_write,
                                                        true}),
                         testsupport::CaseName());

TEST_F(SettingsSafety, NextSaveRemovesTheCopiesCrashedSavesLeft) {
    WriteFile(Path(), Cp932(kSampleIni));
    WriteFile(Path(".towers.dat.tmpAbC123"), "keep");
    WriteFile(Path(".merrowe.ini.tmpAbC1234"), "keep");
    for (int crash = 0; crash < 3; ++crash) {
        // Dies once the new content is complete in its temporary copy.
        ASSERT_TRUE(testsupport::RunUntilCrash([&] {
            auto pending = textfile::PrepareAtomicWrite(Path(), Cp932(kSampleIni));
            testsupport::CrashNow(static_cast<bool>(pending));
        }));
    }
    ASSERT_EQ(temp.EntryCount(), 6);
    SaveSettings(Path(), Moved(Path()));
    EXPECT_NE(ReadFile(Path()), Cp932(kSampleIni));
    EXPECT_EQ(temp.EntryCount(), 3);
    EXPECT_EQ(ReadFile(Path(".towers.dat.tmpAbC123")), "keep");
    EXPECT_EQ(ReadFile(Path(".merrowe.ini.tmpAbC1234")), "keep");
}

} // namespace
