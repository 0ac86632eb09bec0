#include "picker/Volumes.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessarin;

namespace {

// /proc/self/mounts of a desktop with a separate /home, a USB stick whose
// label has a space, a data disk, a NAS share, and the usual pseudo mounts.
constexpr const char* kDesktopMounts =
    "sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n"
    "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
    "udev /dev devtmpfs rw,nosuid,relatime,size=8000000k 0 0\n"
    "devpts /dev/pts devpts rw,nosuid,noexec,relatime 0 0\n"
    "tmpfs /run tmpfs rw,nosuid,nodev,noexec,relatime,size=1600000k,mode=755 0 0\n"
    "/dev/nvme0n1p2 / ext4 rw,relatime,errors=remount-ro 0 0\n"
    "securityfs /sys/kernel/security securityfs rw,nosuid,nodev,noexec,relatime 0 0\n"
    "tmpfs /dev/shm tmpfs rw,nosuid,nodev 0 0\n"
    "cgroup2 /sys/fs/cgroup cgroup2 rw,nosuid,nodev,noexec,relatime 0 0\n"
    "/dev/nvme0n1p1 /boot/efi vfat rw,relatime,fmask=0077 0 0\n"
    "/dev/sda1 /srv/data ext4 rw,relatime 0 0\n"
    "/dev/nvme0n1p3 /home ext4 rw,relatime 0 0\n"
    "tmpfs /run/user/1000 tmpfs rw,nosuid,nodev,relatime,size=1600000k,mode=700 0 0\n"
    "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw,nosuid,nodev,relatime 0 0\n"
    "/dev/loop3 /snap/core22/864 squashfs ro,nodev,relatime 0 0\n"
    "nas:/share /mnt/nas nfs4 rw,relatime 0 0\n"
    "/dev/sdb1 /media/taro/USB\\040STICK vfat rw,nosuid,nodev,relatime 0 0\n"
    "overlay /var/lib/docker/overlay2/ab12/merged overlay rw,relatime,lowerdir=/x 0 0\n"
    "nsfs /run/docker/netns/default nsfs rw 0 0\n"
    "tmpfs /tmp tmpfs rw,nosuid,nodev 0 0\n"
    "/dev/sda1 /srv/data ext4 rw,relatime 0 0\n";

// A container: overlay root, bind-mounted files in /etc.
constexpr const char* kContainerMounts =
    "overlay / overlay rw,relatime,lowerdir=/var/lib/docker/overlay2/l/A 0 0\n"
    "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
    "tmpfs /dev tmpfs rw,nosuid,size=65536k,mode=755 0 0\n"
    "/dev/vda1 /etc/hosts ext4 rw,relatime 0 0\n"
    "/dev/vda1 /etc/resolv.conf ext4 rw,relatime 0 0\n"
    "/dev/vda1 /work ext4 rw,relatime 0 0\n";

TEST(ParseMounts, ReadsTheFirstThreeFieldsAndDecodesEscapes) {
    const std::vector<MountEntry> mounts = ParseMounts("/dev/sdb1 /media/taro/USB\\040STICK vfat "
                                                       "rw 0 0\n"
                                                       "\n"
                                                       "broken-line\n"
                                                       "a /b\\134c\\011d ext4 rw 0 0");
    ASSERT_EQ(mounts.size(), 2u);
    EXPECT_EQ(mounts[0].device, "/dev/sdb1");
    EXPECT_EQ(mounts[0].mountPoint, "/media/taro/USB STICK");
    EXPECT_EQ(mounts[0].fsType, "vfat");
    EXPECT_EQ(mounts[1].mountPoint, "/b\\c\td");
    EXPECT_EQ(mounts[1].fsType, "ext4");
}

struct MountsCase {
    const char* name;
    const char* mounts;
    const char* home;
    std::vector<std::string> roots;
};

void PrintTo(const MountsCase& c, std::ostream* os) {
    *os << c.name;
}

class DriveList : public ::testing::TestWithParam<MountsCase> {};

TEST_P(DriveList, ListsTheVolumesAUserPicksFrom) {
    const MountsCase& c = GetParam();
    EXPECT_EQ(VolumeRootsFromMounts(ParseMounts(c.mounts), c.home), c.roots);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, DriveList,
    ::testing::Values(
        MountsCase{"DesktopWithSeparateHome",
                   kDesktopMounts,
                   "/home/taro",
                   {"/", "/home", "/mnt/nas", "/media/taro/USB STICK", "/srv/data", "/tmp"}},
        MountsCase{"HomeOnTheRootVolume",
                   kDesktopMounts,
                   "/root",
                   {"/", "/mnt/nas", "/media/taro/USB STICK", "/srv/data", "/home", "/tmp"}},
        MountsCase{"HomeOnAUsbDisk",
                   kDesktopMounts,
                   "/media/taro/USB STICK/me",
                   {"/", "/media/taro/USB STICK", "/mnt/nas", "/srv/data", "/home", "/tmp"}},
        MountsCase{"NoHomeKnown",
                   kDesktopMounts,
                   "",
                   {"/", "/mnt/nas", "/media/taro/USB STICK", "/srv/data", "/home", "/tmp"}},
        MountsCase{"ContainerWithOverlayRoot", kContainerMounts, "/root", {"/", "/work"}},
        MountsCase{"EmptyMountsStillHaveTheRoot", "", "/home/taro", {"/"}},
        MountsCase{"RemovableUnderRunMedia",
                   "/dev/sdc1 /run/media/hana/CARD exfat rw 0 0\n"
                   "/dev/sda2 /opt ext4 rw 0 0\n",
                   "/home/hana",
                   {"/", "/run/media/hana/CARD", "/opt"}}),
    testsupport::CaseName());

struct HolderCase {
    const char* path;
    const char* root;
};
class VolumeHolding : public ::testing::TestWithParam<HolderCase> {};
TEST_P(VolumeHolding, IsTheLongestRootAbove) {
    const std::vector<std::string> volumes{"/", "/home", "/media/taro/USB STICK", "/home/taro/nas"};
    EXPECT_EQ(VolumeRootOf(GetParam().path, volumes), GetParam().root);
}
INSTANTIATE_TEST_SUITE_P(
    Paths, VolumeHolding,
    ::testing::Values(HolderCase{"/usr/share", "/"}, HolderCase{"/home", "/home"},
                      HolderCase{"/home/", "/home"}, HolderCase{"/home/taro/docs/a.dat", "/home"},
                      HolderCase{"/homework/a.dat", "/"},
                      HolderCase{"/home/taro/nas/x", "/home/taro/nas"},
                      HolderCase{"/media/taro/USB STICK/a", "/media/taro/USB STICK"},
                      HolderCase{"/home/taro/../../media/taro/USB STICK", "/media/taro/USB STICK"},
                      HolderCase{"", ""}));

TEST(SystemVolumeRoots, StartWithTheRootAndHoldNoPseudoOrDoubleEntries) {
    const std::vector<std::string> roots = SystemVolumeRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    for (const std::string& root : roots) {
        EXPECT_EQ(std::count(roots.begin(), roots.end(), root), 1) << root;
        EXPECT_EQ(root.rfind("/proc", 0), std::string::npos) << root;
        EXPECT_EQ(root.rfind("/sys", 0), std::string::npos) << root;
        EXPECT_EQ(root.rfind("/dev", 0), std::string::npos) << root;
    }
}

} // namespace
