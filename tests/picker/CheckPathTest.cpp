#include "picker/mdlPathDlg.h"

#include "tests/picker/TempTree.h"
#include "tests/support/CaseName.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace tessarin;
using tessarin::test::TempTree;

namespace {

// A small tree standing in for a machine with two volumes: "/" and the
// temporary folder, plus a volume that is not mounted.
class PathChecks : public ::testing::Test {
protected:
    TempTree tree;
    std::vector<std::string> volumes;

    void SetUp() override {
        tree.Folder("Tools/Towers");
        tree.File("Tools/Towers/kanto.dat");
        tree.File("Tools/Towers/.hidden.dat");
        tree.Fifo("Tools/Towers/pipe.dat");
        tree.File("towers.dat");
        tree.Link(tree / "towers.dat", "linked.dat");
        tree.Link(tree / "Tools", "linked-folder");
        volumes = {"/", tree.root(), tree / "not-mounted"};
    }
};

struct KindCase {
    const char* name;
    PathKind kind;
    const char* relative; // below the tree; "" is the tree itself
    bool ok;
    const char* after; // the path afterwards, below the tree
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckPathKinds : public PathChecks, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CheckPathKinds, AnswersAndRewritesThePath) {
    const KindCase& c = GetParam();
    std::string path = tree.root() + c.relative;
    EXPECT_EQ(CheckPath(path, c.kind, volumes), c.ok);
    EXPECT_EQ(path, tree.root() + c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CheckPathKinds,
    ::testing::Values(
        KindCase{"FolderGetsTrailingSlash", PathKind::Folder, "/Tools/Towers", true,
                 "/Tools/Towers/"},
        KindCase{"FolderWithSlashKept", PathKind::Folder, "/Tools/Towers/", true, "/Tools/Towers/"},
        KindCase{"FolderThroughLink", PathKind::Folder, "/linked-folder", true, "/linked-folder/"},
        KindCase{"MissingFolder", PathKind::Folder, "/Tools/Gone", false, "/Tools/Gone/"},
        KindCase{"FileIsNoFolder", PathKind::Folder, "/towers.dat", false, "/towers.dat/"},
        KindCase{"ExistingFile", PathKind::ExistingFile, "/Tools/Towers/kanto.dat", true,
                 "/Tools/Towers/kanto.dat"},
        KindCase{"FileInVolumeRoot", PathKind::ExistingFile, "/towers.dat", true, "/towers.dat"},
        KindCase{"LinkToFile", PathKind::ExistingFile, "/linked.dat", true, "/linked.dat"},
        KindCase{"HiddenFileNotFound", PathKind::ExistingFile, "/Tools/Towers/.hidden.dat", false,
                 "/Tools/Towers/.hidden.dat"},
        KindCase{"FifoIsNoFile", PathKind::ExistingFile, "/Tools/Towers/pipe.dat", false,
                 "/Tools/Towers/pipe.dat"},
        KindCase{"FolderIsNoFile", PathKind::ExistingFile, "/Tools", false, "/Tools"},
        KindCase{"TrailingSlashIsNoFile", PathKind::ExistingFile, "/towers.dat/", false,
                 "/towers.dat/"},
        KindCase{"MissingFile", PathKind::ExistingFile, "/Tools/none.dat", false,
                 "/Tools/none.dat"},
        KindCase{"DriveOfAMissingPath", PathKind::DriveRoot, "/Tools/Gone/x.dat", true, ""},
        KindCase{"DriveOfTheRootItself", PathKind::DriveRoot, "", true, ""},
        KindCase{"DriveNotReady", PathKind::DriveRoot, "/not-mounted/a/b", false, "/not-mounted"}),
    testsupport::CaseName());

// Folders anyone may read, only list or only search, their owner too: the
// checks run as the user the tests run as, or as an ordinary user in root's
// place, since root passes every permission.
class PermissionChecks : public ::testing::Test {
protected:
    TempTree tree;

    void SetUp() override {
        namespace fs = std::filesystem;
        for (const auto& [name, perms] :
             {std::pair{"Open", fs::perms(0755)}, std::pair{"ListOnly", fs::perms(0444)},
              std::pair{"SearchOnly", fs::perms(0111)}}) {
            tree.File(std::string(name) + "/towers.dat");
            fs::permissions(tree / name, perms);
        }
        fs::permissions(tree.root(), fs::perms(0755));
    }
};

struct PermissionCase {
    const char* name;
    PathKind kind;
    const char* relative;
    bool ok;
};

void PrintTo(const PermissionCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckPathPermissions : public PermissionChecks,
                             public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(CheckPathPermissions, FolderMustBeEnterableAndListable) {
    const PermissionCase& c = GetParam();
    std::string path = tree / c.relative;
    EXPECT_EQ(testsupport::AsOrdinaryUser([&] { return CheckPath(path, c.kind, {"/"}); }), c.ok);
}

INSTANTIATE_TEST_SUITE_P(
    Permissions, CheckPathPermissions,
    ::testing::Values(
        PermissionCase{"OpenFolder", PathKind::Folder, "Open", true},
        PermissionCase{"FolderThatCannotBeEntered", PathKind::Folder, "ListOnly", false},
        PermissionCase{"FolderThatCannotBeListed", PathKind::Folder, "SearchOnly", false},
        PermissionCase{"FileInOpenFolder", PathKind::ExistingFile, "Open/towers.dat", true},
        PermissionCase{"FileBehindAFolderThatCannotBeEntered", PathKind::ExistingFile,
                       "ListOnly/towers.dat", false},
        PermissionCase{"FileInAFolderThatCanOnlyBeSearched", PathKind::ExistingFile,
                       "SearchOnly/towers.dat", true}),
    testsupport::CaseName());

TEST_F(PathChecks, DriveOfAPathOutsideEveryOtherVolumeIsTheRoot) {
    std::string path = "/usr/share/nothing-here/x.dat";
    EXPECT_TRUE(CheckPath(path, PathKind::DriveRoot, volumes));
    EXPECT_EQ(path, "/");
}

TEST_F(PathChecks, DriveOfAPathNoVolumeHolds) {
    std::string path = tree / "Tools/x.dat";
    EXPECT_FALSE(CheckPath(path, PathKind::DriveRoot, {tree / "Other"}));
    EXPECT_EQ(path, "");
}

TEST_F(PathChecks, EmptyPathAsFolderIsTheRoot) {
    std::string path;
    EXPECT_TRUE(CheckPath(path, PathKind::Folder, volumes));
    EXPECT_EQ(path, "/");
    std::string file;
    EXPECT_FALSE(CheckPath(file, PathKind::ExistingFile, volumes));
}

TEST_F(PathChecks, ChecksLeaveTheCurrentFolderAlone) {
    const std::filesystem::path before = std::filesystem::current_path();
    for (PathKind kind : {PathKind::DriveRoot, PathKind::Folder, PathKind::ExistingFile}) {
        for (const std::string& start :
             {tree / "Tools/Towers", tree / "towers.dat", tree / "Tools/Gone"}) {
            std::string path = start;
            CheckPath(path, kind, volumes);
        }
    }
    FirstReadyDrive(volumes);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(PathChecks, FirstReadyDriveFollowsTheListOrder) {
    EXPECT_EQ(FirstReadyDrive({tree / "not-mounted", tree.root(), "/"}), tree.root());
    EXPECT_EQ(FirstReadyDrive({"/", tree.root()}), "/");
    EXPECT_EQ(FirstReadyDrive({tree / "not-mounted", tree / "towers.dat"}), "");
    EXPECT_EQ(FirstReadyDrive({}), "");
}

TEST(SystemDrives, FirstReadyDriveIsTheRoot) {
    EXPECT_EQ(FirstReadyDrive(), "/");
}

struct FolderCase {
    const char* path;
    const char* folder;
};
class FolderOf : public ::testing::TestWithParam<FolderCase> {};
TEST_P(FolderOf, KeepsUpToTheLastSlash) {
    EXPECT_EQ(FolderOfPath(GetParam().path), GetParam().folder);
}
INSTANTIATE_TEST_SUITE_P(Paths, FolderOf,
                         ::testing::Values(FolderCase{"/tools/towers/kanto.dat", "/tools/towers/"},
                                           FolderCase{"/tools/towers/", "/tools/towers/"},
                                           FolderCase{"/towers.dat", "/"}, FolderCase{"/", "/"},
                                           FolderCase{"towers.dat", ""}, FolderCase{"", ""},
                                           FolderCase{"/データ/関東.dat", "/データ/"}));

struct JoinCase {
    const char* folder;
    const char* name;
    const char* joined;
};
class Join : public ::testing::TestWithParam<JoinCase> {};
TEST_P(Join, PutsOneSlashBetween) {
    EXPECT_EQ(JoinFolderAndName(GetParam().folder, GetParam().name), GetParam().joined);
}
INSTANTIATE_TEST_SUITE_P(Paths, Join,
                         ::testing::Values(JoinCase{"/tools", "a.dat", "/tools/a.dat"},
                                           JoinCase{"/tools/", "a.dat", "/tools/a.dat"},
                                           JoinCase{"/", "towers.dat", "/towers.dat"},
                                           JoinCase{"/tools", "", "/tools/"}));

struct NormalCase {
    const char* path;
    const char* normal;
};
class Normal : public ::testing::TestWithParam<NormalCase> {};
TEST_P(Normal, GivesTheFolderListForm) {
    EXPECT_EQ(NormalFolder(GetParam().path), GetParam().normal);
}
INSTANTIATE_TEST_SUITE_P(Paths, Normal,
                         ::testing::Values(NormalCase{"/tools/towers/", "/tools/towers"},
                                           NormalCase{"/tools//towers", "/tools/towers"},
                                           NormalCase{"/tools/./x/../towers", "/tools/towers"},
                                           NormalCase{"/", "/"}, NormalCase{"//", "/"},
                                           NormalCase{"", ""}));

TEST(NormalFolder, RelativePathIsTakenFromTheCurrentFolder) {
    EXPECT_EQ(NormalFolder("sub/"), std::filesystem::current_path().string() + "/sub");
}

} // namespace
