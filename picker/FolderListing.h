#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the picker's folder and file lists show of a folder. Names beginning
// with "." are hidden and never listed.
namespace tessarin {

// The file list's pattern: "*." + extension, or "*.*" (every file) when the
// extension is empty.
std::string FilePatternFor(std::string_view extension);
// The same with further patterns, each after a ";" ("*.dat;apt.dat.gz").
std::string FilePatternFor(std::string_view extension, const std::vector<std::string>& more);

// Matches a file name against a pattern with "*" (any run) and "?" (any one
// byte), ignoring ASCII case. "*.*" matches every name, with or without a dot.
// A pattern of several separated by ";" matches what any of them matches.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Names of the visible regular files in the folder (links to regular files
// included) that match the pattern, sorted ignoring case. Empty optional when
// the folder cannot be listed.
std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string_view pattern);

// Names of the visible subfolders of the folder (links to folders included),
// sorted ignoring case. Empty optional when the folder cannot be listed.
std::optional<std::vector<std::string>> ListSubfolders(const std::string& folder);

} // namespace tessarin
