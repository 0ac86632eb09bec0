#include "picker/Volumes.h"

#include "picker/mdlPathDlg.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tessarin {
namespace {

std::string DecodeOctalEscapes(std::string_view field) {
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctal(field[i + 1]) &&
            isOctal(field[i + 2]) && isOctal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

// True when the path is the folder or lies below it.
bool IsUnder(std::string_view path, std::string_view folder) {
    if (folder == "/")
        return !path.empty() && path.front() == '/';
    if (path.substr(0, folder.size()) != folder)
        return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

bool IsRemovablePlace(std::string_view mountPoint) {
    return IsUnder(mountPoint, "/media") || IsUnder(mountPoint, "/run/media") ||
           IsUnder(mountPoint, "/mnt");
}

bool IsSystemPlace(std::string_view mountPoint) {
    if (IsUnder(mountPoint, "/run/media"))
        return false;
    static constexpr std::string_view kSystemTrees[] = {"/proc", "/sys", "/dev", "/run",
                                                        "/boot", "/etc", "/snap"};
    return std::any_of(std::begin(kSystemTrees), std::end(kSystemTrees),
                       [&](std::string_view tree) { return IsUnder(mountPoint, tree); });
}

bool IsPseudoFileSystem(std::string_view fsType) {
    static constexpr std::string_view kPseudo[] = {
        "proc",    "sysfs",           "devtmpfs",    "devpts",     "cgroup",
        "cgroup2", "securityfs",      "pstore",      "bpf",        "debugfs",
        "tracefs", "configfs",        "fusectl",     "mqueue",     "hugetlbfs",
        "autofs",  "binfmt_misc",     "efivarfs",    "rpc_pipefs", "nsfs",
        "ramfs",   "selinuxfs",       "overlay",     "aufs",       "rootfs",
        "nfsd",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse",
        "devfs"};
    return std::find(std::begin(kPseudo), std::end(kPseudo), fsType) != std::end(kPseudo);
}

bool IsRealMount(const MountEntry& m) {
    if (m.mountPoint.empty() || m.mountPoint.front() != '/')
        return false;
    if (m.mountPoint == "/")
        return false; // always first, added separately
    return !IsPseudoFileSystem(m.fsType) && !IsSystemPlace(m.mountPoint);
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return {};
}

} // namespace

std::vector<MountEntry> ParseMounts(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, fsType;
        if (!(fields >> device >> mountPoint >> fsType))
            continue;
        mounts.push_back({DecodeOctalEscapes(device), DecodeOctalEscapes(mountPoint),
                          DecodeOctalEscapes(fsType)});
    }
    return mounts;
}

std::vector<std::string> VolumeRootsFromMounts(const std::vector<MountEntry>& mounts,
                                               std::string_view homeFolder) {
    std::vector<std::string> real;
    for (const MountEntry& m : mounts) {
        if (!IsRealMount(m))
            continue;
        std::string root = NormalFolder(m.mountPoint);
        if (std::find(real.begin(), real.end(), root) == real.end())
            real.push_back(root);
    }

    std::vector<std::string> roots{"/"};
    if (!homeFolder.empty() && homeFolder.front() == '/') {
        const std::string home = VolumeRootOf(std::string(homeFolder), real);
        if (!home.empty())
            roots.push_back(home);
    }
    for (const bool removable : {true, false}) {
        for (const std::string& root : real) {
            if (IsRemovablePlace(root) != removable)
                continue;
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
                roots.push_back(root);
        }
    }
    return roots;
}

std::vector<std::string> SystemVolumeRoots() {
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> roots = VolumeRootsFromMounts(ParseMounts(text), HomeFolder());
    std::erase_if(roots, [](const std::string& root) {
        std::error_code ec;
        const auto status = std::filesystem::status(root, ec);
        // A volume that cannot be reached right now stays in the list (it is
        // "not ready"); only what is plainly something other than a folder goes.
        return !ec && !std::filesystem::is_directory(status);
    });
    return roots;
}

std::string VolumeRootOf(const std::string& path, const std::vector<std::string>& volumes) {
    const std::string normal = NormalFolder(path);
    if (normal.empty())
        return {};
    std::string best;
    for (const std::string& root : volumes) {
        if (IsUnder(normal, root) && root.size() > best.size())
            best = root;
    }
    return best;
}

} // namespace tessarin
