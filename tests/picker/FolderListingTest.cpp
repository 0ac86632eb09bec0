#include "picker/FolderListing.h"

#include "tests/picker/TempTree.h"

#include <gtest/gtest.h>

using namespace tessarin;
using tessarin::test::TempTree;
using Names = std::vector<std::string>;

namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};
class Pattern : public ::testing::TestWithParam<PatternCase> {};
TEST_P(Pattern, MatchesIgnoringCase) {
    EXPECT_EQ(MatchesPattern(GetParam().name, GetParam().pattern), GetParam().matches)
        << GetParam().name << " ~ " << GetParam().pattern;
}
INSTANTIATE_TEST_SUITE_P(
    Names, Pattern,
    ::testing::Values(
        PatternCase{"kanto.dat", "*.dat", true}, PatternCase{"KANTO.DAT", "*.dat", true},
        PatternCase{"kanto.Dat", "*.DAT", true}, PatternCase{"kanto.data", "*.dat", false},
        PatternCase{"kanto.dat.bak", "*.dat", false}, PatternCase{"dat", "*.dat", false},
        PatternCase{".dat", "*.dat", true}, PatternCase{"a.b.dat", "*.dat", true},
        PatternCase{"関東.dat", "*.dat", true}, PatternCase{"README", "*.*", true},
        PatternCase{"a.txt", "*.*", true}, PatternCase{"a.dat", "*.d?t", true},
        PatternCase{"a.dt", "*.d?t", false}, PatternCase{"a.tower.txt", "*.t*t", true},
        // Several patterns after one another, as the import lists FlightGear's files.
        PatternCase{"apt.dat.gz", "*.dat;apt.dat.gz;*.twr.xml", true},
        PatternCase{"PHNL.twr.xml", "*.dat;apt.dat.gz;*.twr.xml", true},
        PatternCase{"kanto.dat", "*.dat;apt.dat.gz", true},
        PatternCase{"other.dat.gz", "*.dat;apt.dat.gz;*.twr.xml", false},
        PatternCase{"PHNL.ils.xml", "*.dat;apt.dat.gz;*.twr.xml", false}));

TEST(FilePattern, IsStarDotExtensionOrEveryFile) {
    EXPECT_EQ(FilePatternFor("dat"), "*.dat");
    EXPECT_EQ(FilePatternFor(""), "*.*");
    EXPECT_EQ(FilePatternFor("dat", {"apt.dat.gz", "*.twr.xml"}), "*.dat;apt.dat.gz;*.twr.xml");
}

class Listing : public ::testing::Test {
protected:
    TempTree tree;
    void SetUp() override {
        for (const char* f : {"b.dat", "A.DAT", "c.txt", "noext", ".hidden.dat", "z.Dat"}) {
            tree.File(f);
        }
        tree.Folder("folder.dat");
        tree.Folder("Sub");
        tree.Folder("apple");
        tree.Folder(".config");
        tree.Fifo("pipe.dat");
        tree.Link(tree / "b.dat", "link.dat");
        tree.Link(tree / "Sub", "linked-sub");
        tree.Link(tree / "gone.dat", "dangling.dat");
    }
};

TEST_F(Listing, FilesMatchTheExtensionAndSkipHiddenAndNonRegular) {
    EXPECT_EQ(ListFiles(tree.root(), "*.dat"), (Names{"A.DAT", "b.dat", "link.dat", "z.Dat"}));
    EXPECT_EQ(ListFiles(tree.root(), "*.DAT"), (Names{"A.DAT", "b.dat", "link.dat", "z.Dat"}));
    EXPECT_EQ(ListFiles(tree.root(), "*.*"),
              (Names{"A.DAT", "b.dat", "c.txt", "link.dat", "noext", "z.Dat"}));
    EXPECT_EQ(ListFiles(tree.root(), "*.csv"), Names{});
}

TEST_F(Listing, SubfoldersSkipHiddenOnes) {
    EXPECT_EQ(ListSubfolders(tree.root()), (Names{"apple", "folder.dat", "linked-sub", "Sub"}));
    EXPECT_EQ(ListSubfolders(tree / "Sub"), Names{});
}

TEST_F(Listing, MissingFolderCannotBeListed) {
    EXPECT_EQ(ListFiles(tree / "gone", "*.*"), std::nullopt);
    EXPECT_EQ(ListSubfolders(tree / "gone"), std::nullopt);
    EXPECT_EQ(ListFiles(tree / "b.dat", "*.*"), std::nullopt);
    EXPECT_EQ(ListSubfolders(""), std::nullopt);
}

} // namespace
