#pragma once

#include <string>
#include <string_view>
#include <vector>

// The volumes a user picks from in the picker's drive list. This system has no
// drive letters; a volume is named by the folder it is mounted on.
namespace tessarin {

struct MountEntry {
    std::string device;
    std::string mountPoint;
    std::string fsType;
};

// Parses the text of /proc/self/mounts (fstab format, octal escapes such as
// "\040" for a space decoded). Lines with fewer than three fields are skipped.
std::vector<MountEntry> ParseMounts(std::string_view text);

// The drive list: "/" first; then the volume holding the home folder when it is
// not "/"; then removable media (under /media, /run/media and /mnt); then every
// other real mount, each group in mount order. Pseudo and system file systems
// (proc, sysfs, cgroup, devpts, tmpfs under /run, overlay layers, snap images,
// anything under /proc, /sys, /dev, /run, /boot, /etc, /snap) are left out, and
// a mount point listed twice appears once.
std::vector<std::string> VolumeRootsFromMounts(const std::vector<MountEntry>& mounts,
                                               std::string_view homeFolder);

// The drive list of this machine, from /proc/self/mounts and the user's home
// folder; mount points that are plainly not folders (bind-mounted files) are
// dropped. Always holds at least "/".
std::vector<std::string> SystemVolumeRoots();

// The root of the volume that holds the path: the longest root in the list
// that is the path itself or one of its parent folders. The path is taken as
// NormalFolder gives it. Empty when no root in the list holds it.
std::string VolumeRootOf(const std::string& path, const std::vector<std::string>& volumes);

} // namespace tessarin
