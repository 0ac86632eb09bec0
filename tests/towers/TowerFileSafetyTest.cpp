// What the data file's reader and writers do with files that are not what
// they seem: a FIFO, a folder, a read-only file, hidden copies left by a
// crash; and the facts about the saved file that only the file system shows.
#include "TowerFolder.h"

#include "tests/support/Crash.h"
#include "tests/support/Fifo.h"
#include "textfile/TextFile.h"
#include "towers/TowerFile.h"
#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sys/stat.h>

using namespace tessarin;
namespace fs = std::filesystem;

namespace {

const std::string kDate = "2024/01/02";
const std::string kRecord = "0,,35:33:1234,139:46:5678,20,1,1,0,0,0,RJTT,Haneda,Tower\r\n";
const std::string kImport =
    std::string(kTowerImportHeader) + "\r\n0,,36:00:0000,140:00:0000,7,1,0,0,0,0,X,Y,Z\r\n";

TowerRecord Entry(const std::string& name) {
    TowerRecord r;
    r.Reserved1 = "0";
    r.Latitude = "35:33:1234";
    r.Longitude = "139:46:5678";
    r.Altitude = "20";
    r.AirportName = name;
    return r;
}

class TowerFileSafety : public TowerFolder {};

// ---- The date of line 2 ----

// Sets TZ for the life of the object.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

// The date at `eastOfUtcHours` now, worked out from the UTC clock alone.
std::string DateAt(int eastOfUtcHours) {
    const std::time_t shifted = std::time(nullptr) + eastOfUtcHours * 3600;
    std::tm utc{};
    ::gmtime_r(&shifted, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", &utc);
    return text;
}

struct ZoneCase {
    const char* tz; // POSIX form: the sign says how far west of UTC
    int eastOfUtcHours;
};

class SaveDate : public TowerFolder, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(SaveDate, LineTwoHoldsTheLocalDateOfTheSave) {
    // Zones 26 hours apart never share a date: a save that used the UTC date,
    // or any other day, fails in one of them.
    TimeZone zone(GetParam().tz);
    const std::string before = DateAt(GetParam().eastOfUtcHours);
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({}), 0));
    const std::string after = DateAt(GetParam().eastOfUtcHours);
    const std::string text = ReadFile(Path("towers.dat"));
    EXPECT_TRUE(text == TowerHeader(before) || text == TowerHeader(after))
        << text << "\nexpected the date " << before;
}

INSTANTIATE_TEST_SUITE_P(Zones, SaveDate,
                         ::testing::Values(ZoneCase{"UTC-14", 14}, ZoneCase{"UTC+12", -12},
                                           ZoneCase{"UTC0", 0}));

// ---- The backup ----

TEST_F(TowerFileSafety, BackupIsTheOldFileItselfNotACopy) {
    WriteFile(Path("towers.dat"), "old");
    fs::permissions(Path("towers.dat"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat old {};
    ASSERT_EQ(::stat(Path("towers.dat").c_str(), &old), 0);
    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({Entry("a")}), 0, kDate));
    struct stat backup {};
    struct stat data {};
    ASSERT_EQ(::stat(Path("towers.bak").c_str(), &backup), 0);
    ASSERT_EQ(::stat(Path("towers.dat").c_str(), &data), 0);
    EXPECT_EQ(backup.st_ino, old.st_ino);
    EXPECT_EQ(backup.st_dev, old.st_dev);
    EXPECT_EQ(backup.st_mode, old.st_mode);
    EXPECT_EQ(backup.st_mtim.tv_sec, old.st_mtim.tv_sec);
    EXPECT_EQ(backup.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
    EXPECT_NE(data.st_ino, old.st_ino);
    EXPECT_EQ(ReadFile(Path("towers.bak")), "old");
}

// ---- What is not replaced ----

TEST_F(TowerFileSafety, ReadOnlyDataFileIsAFailedSaveThatChangesNothing) {
    WriteFile(Path("towers.dat"), "old");
    WriteFile(Path("towers.bak"), "older");
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(Path("towers.dat"), readOnly);
    const Status s = SaveTowerFile(Path("towers.dat"), TableOf({Entry("a")}), 0, kDate);
    EXPECT_FALSE(s);
    EXPECT_NE(s.message.find(Path("towers.dat")), std::string::npos) << s.message;
    EXPECT_EQ(ReadFile(Path("towers.dat")), "old");
    EXPECT_EQ(ReadFile(Path("towers.bak")), "older");
    EXPECT_EQ(fs::status(Path("towers.dat")).permissions() & fs::perms::all, readOnly);
    EXPECT_EQ(temp.Names(), (std::vector<std::string>{"towers.bak", "towers.dat"}));
}

TEST_F(TowerFileSafety, SavingOntoAFolderFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(Path("towers.dat"));
    WriteFile(Path("towers.dat/inside"), "kept");
    const Status s = SaveTowerFile(Path("towers.dat"), TableOf({Entry("a")}), 0, kDate);
    EXPECT_FALSE(s);
    EXPECT_NE(s.message.find(Path("towers.dat")), std::string::npos) << s.message;
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"towers.dat"});
    EXPECT_EQ(ReadFile(Path("towers.dat/inside")), "kept");
}

TEST_F(TowerFileSafety, ReadOnlyDataFileFailsTheImportAndChangesNothing) {
    PutText(Path("towers.dat"), TowerHeader(kDate) + kRecord);
    PutText(Path("new.twr"), kImport);
    const std::string before = ReadFile(Path("towers.dat"));
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(Path("towers.dat"), readOnly);
    const Status s = ImportTowerData(Path("new.twr"), Path("towers.dat")).status;
    EXPECT_FALSE(s);
    EXPECT_EQ(ReadFile(Path("towers.dat")), before);
    EXPECT_EQ(fs::status(Path("towers.dat")).permissions() & fs::perms::all, readOnly);
    EXPECT_EQ(temp.EntryCount(), 2);
}

// ---- FIFOs ----

TEST_F(TowerFileSafety, FifoAsDataFileFailsTheLoadWithoutWaiting) {
    testsupport::MakeFifo(Path("towers.dat"));
    TowerTable table;
    TowerLoadResult r;
    testsupport::RunBesideFifo(Path("towers.dat"), TowerHeader(kDate) + kRecord,
                               [&] { r = LoadTowerTable(Path("towers.dat"), table); });
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.lastIndex, 0);
    const std::string usual = "ﾃﾞｰﾀﾌｧｲﾙを読み込めませんでした。\r" + Path("towers.dat") + "\r";
    EXPECT_EQ(r.failure.substr(0, usual.size()), usual);
    EXPECT_FALSE(table.slots[0].IsPresent());
    EXPECT_TRUE(fs::is_fifo(Path("towers.dat")));
}

TEST_F(TowerFileSafety, FifoOnEitherSideFailsTheImportWithoutWaiting) {
    PutText(Path("towers.dat"), TowerHeader(kDate) + kRecord);
    const std::string before = ReadFile(Path("towers.dat"));
    testsupport::MakeFifo(Path("pipe.twr"));
    Status fromFifo;
    testsupport::RunBesideFifo(Path("pipe.twr"), kImport, [&] {
        fromFifo = ImportTowerData(Path("pipe.twr"), Path("towers.dat")).status;
    });
    EXPECT_FALSE(fromFifo);
    EXPECT_EQ(ReadFile(Path("towers.dat")), before);

    PutText(Path("new.twr"), kImport);
    testsupport::MakeFifo(Path("pipe.dat"));
    Status intoFifo;
    testsupport::RunBesideFifo(Path("pipe.dat"), TowerHeader(kDate) + kRecord, [&] {
        intoFifo = ImportTowerData(Path("new.twr"), Path("pipe.dat")).status;
    });
    EXPECT_FALSE(intoFifo);
    EXPECT_TRUE(fs::is_fifo(Path("pipe.dat")));
}

// ---- Leftovers of a crashed save ----

// A save that dies once its new content is complete in the temporary file.
bool CrashMidSave(const std::string& path) {
    return testsupport::RunUntilCrash([&] {
        auto pending = textfile::PrepareAtomicWrite(path, std::string(30000, 'n'));
        testsupport::CrashNow(static_cast<bool>(pending));
    });
}

TEST_F(TowerFileSafety, NextSaveRemovesWhatCrashedSavesLeft) {
    WriteFile(Path("towers.dat"), "old");
    WriteFile(Path("merrowe.ini"), "settings");
    // Names of other files, or not of the writer's form, stay.
    for (const char* name : {".merrowe.ini.tmpAbC123", ".towers.dat.tmpAbC12", ".towers.dat.tmp",
                             ".towers.datAbC123", "towers.dat.tmpAbC123", ".towers.bak.tmp12345"})
        WriteFile(Path(name), "keep");
    const std::vector<std::string> kept = temp.Names();
    for (int crash = 0; crash < 5; ++crash)
        ASSERT_TRUE(CrashMidSave(Path("towers.dat")));
    // A crash between linking the backup and renaming the link.
    fs::create_hard_link(Path("towers.dat"), Path(".towers.bak.linkXy9Z0q"));
    ASSERT_EQ(temp.EntryCount(), static_cast<int>(kept.size()) + 6);

    ASSERT_TRUE(SaveTowerFile(Path("towers.dat"), TableOf({Entry("a")}), 0, kDate));
    std::vector<std::string> expected = kept;
    expected.push_back("towers.bak");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(temp.Names(), expected);
    EXPECT_EQ(ReadFile(Path("towers.bak")), "old");
}

} // namespace
