#include "app/WorkFolder.h"

#include "tests/support/CaseName.h"
#include "tests/support/Files.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace tessarin;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

// "{start}" in a case stands for the start folder, a fresh temporary folder.
std::string Expand(std::string text, const std::string& start) {
    const std::string mark = "{start}";
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), start);
    return text;
}

struct ChoiceCase {
    const char* name;
    const char* startFolderIni; // nullptr: the start folder holds no merrowe.ini
    const char* tessarinHome;
    const char* xdgDataHome;
    const char* home;
    const char* folder;
    FolderReason reason;
};

class ChooseWorkFolderTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseWorkFolderTest, FollowsTheStartFolderThenTheEnvironment) {
    const ChoiceCase& c = GetParam();
    TempFolder start("tessarin-start");
    if (c.startFolderIni)
        WriteFile(start.Path("merrowe.ini"), c.startFolderIni);
    const FolderEnvironment env{start.root().string(), c.tessarinHome, c.xdgDataHome, c.home};

    const WorkFolderChoice choice = ChooseWorkFolder(env);

    EXPECT_EQ(choice.folder, Expand(c.folder, start.root().string()));
    EXPECT_EQ(choice.reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseWorkFolderTest,
    ::testing::Values(
        // A start folder with merrowe.ini wins over everything: the portable form.
        ChoiceCase{"StartFolderWithIni", "[EOF]\r\n", "/srv/t", "/x/data", "/home/u", "{start}",
                   FolderReason::CurrentFolder},
        // Also when that merrowe.ini is broken: its message is the program's to give.
        ChoiceCase{"StartFolderWithEmptyIni", "", "", "", "/home/u", "{start}",
                   FolderReason::CurrentFolder},
        ChoiceCase{"TessarinHome", nullptr, "/srv/t", "/x/data", "/home/u", "/srv/t",
                   FolderReason::TessarinHome},
        ChoiceCase{"RelativeTessarinHomeFromTheStartFolder", nullptr, "spots", "/x/data", "/home/u",
                   "{start}/spots", FolderReason::TessarinHome},
        ChoiceCase{"EmptyTessarinHomeCountsAsUnset", nullptr, "", "/x/data", "/home/u",
                   "/x/data/tessarin", FolderReason::XdgDataHome},
        ChoiceCase{"XdgDataHomeWithTrailingSlash", nullptr, "", "/x/data/", "/home/u",
                   "/x/data/tessarin", FolderReason::XdgDataHome},
        // The base-folder rules say a relative XDG_DATA_HOME is to be ignored.
        ChoiceCase{"RelativeXdgDataHomeIgnored", nullptr, "", "data", "/home/u",
                   "/home/u/.local/share/tessarin", FolderReason::HomeDefault},
        ChoiceCase{"HomeDefault", nullptr, "", "", "/home/u", "/home/u/.local/share/tessarin",
                   FolderReason::HomeDefault},
        ChoiceCase{"NoHomeStaysInTheStartFolder", nullptr, "", "", "", "{start}",
                   FolderReason::NoHome}),
    testsupport::CaseName{});

TEST(InstalledDefaultsFolder, IsShareTessarinBesideBin) {
    EXPECT_EQ(InstalledDefaultsFolder("/usr/bin/tessarin"), "/usr/share/tessarin");
    EXPECT_EQ(InstalledDefaultsFolder("/opt/t/bin/tessarin"), "/opt/t/share/tessarin");
}

unsigned Mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Installed defaults with bytes a copy must keep: code page 932 text, CR LF.
class PrepareWorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(defaults.Path("merrowe.ini"), ini);
        WriteFile(defaults.Path("towers.dat"), towers);
    }
    TempFolder defaults{"tessarin-defaults"};
    TempFolder home{"tessarin-home"};
    const std::string ini = "; \x90\xdd\x92\xe8\r\n[DATAFILE]\r\nFILENAME=towers.dat\r\n[EOF]\r\n";
    const std::string towers = ";\x83\x5e\x83\x8f\x81\x5b\r\n0,,35:33:2500,139:46:9167,400\r\n";
};

TEST_F(PrepareWorkFolderTest, FirstStartCreatesAPrivateFolderWithTheDefaults) {
    const fs::path work = home.root() / ".local/share/tessarin";

    const Status made = PrepareWorkFolder(work.string(), defaults.root().string());

    ASSERT_TRUE(made) << made.message;
    EXPECT_EQ(ReadFile((work / "merrowe.ini").string()), ini);
    EXPECT_EQ(ReadFile((work / "towers.dat").string()), towers);
    EXPECT_EQ(Mode(work), 0700u);
    EXPECT_EQ(Mode(home.root() / ".local"), 0700u);
    // Nothing else is left behind, such as a half-made copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 2);
}

struct KeepCase {
    const char* name;
    const char* userIni;    // nullptr: the user has none
    const char* userTowers; // nullptr: the user has none
    bool expectCopiedIni;
    bool expectCopiedTowers;
};

class KeepUsersFilesTest : public PrepareWorkFolderTest,
                           public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeepUsersFilesTest, NeverReplacesWhatIsThere) {
    const KeepCase& c = GetParam();
    TempFolder work("tessarin-work");
    if (c.userIni)
        WriteFile(work.Path("merrowe.ini"), c.userIni);
    if (c.userTowers)
        WriteFile(work.Path("towers.dat"), c.userTowers);

    const Status made = PrepareWorkFolder(work.root().string(), defaults.root().string());

    ASSERT_TRUE(made) << made.message;
    EXPECT_EQ(ReadFile(work.Path("merrowe.ini")),
              c.expectCopiedIni ? ini : std::string(c.userIni ? c.userIni : ""));
    if (c.expectCopiedTowers) {
        EXPECT_EQ(ReadFile(work.Path("towers.dat")), towers);
    } else if (c.userTowers) {
        EXPECT_EQ(ReadFile(work.Path("towers.dat")), c.userTowers);
    } else {
        EXPECT_FALSE(fs::exists(work.Path("towers.dat")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepUsersFilesTest,
    ::testing::Values(
        // A start cut short after the data file: the next one adds merrowe.ini only.
        KeepCase{"EditedTowersWithoutIni", nullptr, "mine\r\n", true, false},
        // A folder with merrowe.ini is set up; a broken one stays for its message,
        // and a data file the user removed is not brought back.
        KeepCase{"BrokenIniWithoutTowers", "", nullptr, false, false},
        KeepCase{"EditedIniAndTowers", "[EOF]\r\n", "mine\r\n", false, false},
        KeepCase{"EmptyFolder", nullptr, nullptr, true, true}),
    testsupport::CaseName{});

// In English the twins below the defaults are copied where there are any;
// the twins' folder itself is no default file.
TEST_F(PrepareWorkFolderTest, EnglishTakesTheTwinsOfTheDefaults) {
    const std::string englishIni = "; Settings\r\n[DATAFILE]\r\nFILENAME=towers.dat\r\n[EOF]\r\n";
    fs::create_directory(defaults.root() / "en");
    WriteFile(defaults.Path("en/merrowe.ini"), englishIni);
    struct Case {
        const char* what;
        Language language;
        const char* englishTowers; // nullptr: the twins lack the data file
        std::string expectedIni;
        std::string expectedTowers;
    };
    const std::string englishTowers = ";Towers\r\n0,,35:33:2500,139:46:9167,400\r\n";
    const Case cases[] = {
        {"English", Language::English, englishTowers.c_str(), englishIni, englishTowers},
        {"English without a twin of the data file", Language::English, nullptr, englishIni, towers},
        {"Japanese", Language::Japanese, englishTowers.c_str(), ini, towers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(defaults.Path("en/towers.dat"));
        if (c.englishTowers)
            WriteFile(defaults.Path("en/towers.dat"), c.englishTowers);
        TempFolder work("tessarin-work");
        const fs::path folder = work.root() / "tessarin";
        const Status made =
            PrepareWorkFolder(folder.string(), defaults.root().string(), c.language);
        ASSERT_TRUE(made) << made.message;
        EXPECT_EQ(ReadFile((folder / "merrowe.ini").string()), c.expectedIni);
        EXPECT_EQ(ReadFile((folder / "towers.dat").string()), c.expectedTowers);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    }
    // A folder with its settings is never touched, in English as well.
    TempFolder work("tessarin-work");
    WriteFile(work.Path("merrowe.ini"), ini);
    WriteFile(work.Path("towers.dat"), "mine\r\n");
    ASSERT_TRUE(
        PrepareWorkFolder(work.root().string(), defaults.root().string(), Language::English));
    EXPECT_EQ(ReadFile(work.Path("merrowe.ini")), ini);
    EXPECT_EQ(ReadFile(work.Path("towers.dat")), "mine\r\n");
}

TEST_F(PrepareWorkFolderTest, WithoutInstalledDefaultsNothingIsCreated) {
    TempFolder empty("tessarin-nodefaults");
    const fs::path work = home.root() / "tessarin";

    const Status made = PrepareWorkFolder(work.string(), empty.root().string());

    EXPECT_FALSE(made);
    EXPECT_NE(made.message.find(empty.root().string()), std::string::npos) << made.message;
    EXPECT_FALSE(fs::exists(work));
}

TEST_F(PrepareWorkFolderTest, AFileWhereTheFolderShouldBeFails) {
    WriteFile(home.Path("tessarin"), "not a folder");

    EXPECT_FALSE(PrepareWorkFolder(home.Path("tessarin"), defaults.root().string()));
    EXPECT_EQ(ReadFile(home.Path("tessarin")), "not a folder");
}

TEST_F(PrepareWorkFolderTest, AFolderThatCannotBeWrittenFailsWithAReason) {
    // The ordinary user may read the defaults, but not write beside home.
    fs::permissions(defaults.root(),
                    fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                        fs::perms::others_exec,
                    fs::perm_options::add);
    home.MakeReadOnly();
    const Status made = testsupport::AsOrdinaryUser(
        [&] { return PrepareWorkFolder(home.Path("tessarin"), defaults.root().string()); });
    home.MakeWritable();

    EXPECT_FALSE(made);
    EXPECT_NE(made.message.find(home.Path("tessarin")), std::string::npos) << made.message;
}

// Runs a test in a start folder of its own and goes back afterwards.
class EnterWorkFolderTest : public PrepareWorkFolderTest {
protected:
    void SetUp() override {
        PrepareWorkFolderTest::SetUp();
        before_ = fs::current_path();
    }
    void TearDown() override { fs::current_path(before_); }

private:
    fs::path before_;
};

TEST_F(EnterWorkFolderTest, MovesIntoTheChosenFolderAfterFillingIt) {
    const std::string work = home.Path("tessarin");

    const Status entered =
        EnterWorkFolder({work, FolderReason::HomeDefault}, defaults.root().string());

    ASSERT_TRUE(entered) << entered.message;
    EXPECT_EQ(fs::current_path(), fs::path(work));
    // The program opens its files by bare name.
    EXPECT_EQ(ReadFile("merrowe.ini"), ini);
}

TEST_F(EnterWorkFolderTest, TheStartFolderIsUsedAsItIs) {
    TempFolder start("tessarin-start");
    for (FolderReason reason : {FolderReason::CurrentFolder, FolderReason::NoHome}) {
        const Status entered =
            EnterWorkFolder({start.root().string(), reason}, defaults.root().string());
        ASSERT_TRUE(entered) << entered.message;
        EXPECT_EQ(fs::current_path(), start.root());
        EXPECT_EQ(start.EntryCount(), 0);
    }
}

TEST_F(EnterWorkFolderTest, AFolderThatCannotBeMadeIsReported) {
    WriteFile(home.Path("tessarin"), "not a folder");
    const fs::path before = fs::current_path();

    const Status entered = EnterWorkFolder({home.Path("tessarin"), FolderReason::TessarinHome},
                                           defaults.root().string());

    EXPECT_FALSE(entered);
    EXPECT_EQ(fs::current_path(), before);
}

} // namespace
