#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Path checks of the file and folder picker. A "drive" is a mounted volume,
// named by its root folder ("/", "/home", "/media/user/STICK"). None of these
// functions changes the process's current folder: the settings and data files
// are found through it.
namespace tessarin {

enum class PathKind : std::int16_t { DriveRoot = 0, Folder = 1, ExistingFile = 2 };

// DriveRoot: replaces the path by the root of the volume that holds it; true
// when that root can be listed.
// Folder: appends "/" when missing; true when the folder exists and can be
// entered and listed.
// ExistingFile: true when the path does not end in "/" and names an existing
// regular file whose name does not begin with "." (hidden).
bool CheckPath(std::string& path, PathKind kind, const std::vector<std::string>& volumes);
bool CheckPath(std::string& path, PathKind kind); // against SystemVolumeRoots()

// The path up to and including its last "/"; the path itself when it ends in
// "/"; empty when it has no "/".
std::string FolderOfPath(const std::string& path);

// The root of the first volume, in the list's order, that can be listed;
// empty when none can.
std::string FirstReadyDrive(const std::vector<std::string>& volumes);
std::string FirstReadyDrive(); // against SystemVolumeRoots()

// The folder and the file name joined by one "/" (none added when the folder
// already ends in one, as at "/").
std::string JoinFolderAndName(const std::string& folder, const std::string& name);

// The folder as the folder list shows it: absolute (a relative path is taken
// from the current folder), without "." and ".." steps, without a trailing
// "/" except at "/". Empty for an empty path.
std::string NormalFolder(const std::string& path);

// True when the folder exists and its entries can be read.
bool CanListFolder(const std::string& folder);

} // namespace tessarin
