#include "picker/mdlPathDlg.h"

#include "picker/Volumes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace tessarin {

bool CanListFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

std::string NormalFolder(const std::string& path) {
    if (path.empty())
        return {};
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.is_relative()) {
        p = std::filesystem::absolute(p, ec);
        if (ec)
            return {};
    }
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

namespace {

bool IsExistingVisibleFile(const std::string& path) {
    if (path.empty() || path.back() == '/')
        return false;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path[nameStart] == '.')
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

// A folder is entered through its search permission; checked for the
// effective user without changing the current folder.
bool CanEnterFolder(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0;
}

} // namespace

bool CheckPath(std::string& path, PathKind kind, const std::vector<std::string>& volumes) {
    switch (kind) {
    case PathKind::DriveRoot:
        path = VolumeRootOf(path, volumes);
        return CanListFolder(path);
    case PathKind::Folder:
        if (path.empty() || path.back() != '/')
            path += '/';
        return CanEnterFolder(path) && CanListFolder(path);
    case PathKind::ExistingFile:
        return IsExistingVisibleFile(path);
    }
    return false;
}

bool CheckPath(std::string& path, PathKind kind) {
    if (kind != PathKind::DriveRoot)
        return CheckPath(path, kind, {});
    return CheckPath(path, kind, SystemVolumeRoots());
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash + 1);
}

std::string FirstReadyDrive(const std::vector<std::string>& volumes) {
    for (const std::string& root : volumes) {
        if (CanListFolder(root))
            return root;
    }
    return {};
}

std::string FirstReadyDrive() {
    return FirstReadyDrive(SystemVolumeRoots());
}

std::string JoinFolderAndName(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + '/' + name;
}

} // namespace tessarin
