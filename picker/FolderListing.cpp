#include "picker/FolderListing.h"

#include <algorithm>
#include <filesystem>

namespace tessarin {
namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const auto folded = [](const std::string& s) {
        std::string f(s);
        std::transform(f.begin(), f.end(), f.begin(), FoldAscii);
        return f;
    };
    const std::string fa = folded(a), fb = folded(b);
    return fa != fb ? fa < fb : a < b;
}

enum class EntryKind { File, Folder };

std::optional<std::vector<std::string>> ListEntries(const std::string& folder, EntryKind kind,
                                                    std::string_view pattern) {
    namespace fs = std::filesystem;
    if (folder.empty())
        return std::nullopt;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code statError;
        const fs::file_status status = fs::status(it->path(), statError);
        if (statError)
            continue;
        const bool wanted = kind == EntryKind::File
                                ? fs::is_regular_file(status) && MatchesPattern(name, pattern)
                                : fs::is_directory(status);
        if (wanted)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

} // namespace

std::string FilePatternFor(std::string_view extension) {
    if (extension.empty())
        return "*.*";
    return "*." + std::string(extension);
}

std::string FilePatternFor(std::string_view extension, const std::vector<std::string>& more) {
    std::string pattern = FilePatternFor(extension);
    for (const std::string& p : more)
        pattern += ";" + p;
    return pattern;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    if (const auto semicolon = pattern.find(';'); semicolon != std::string_view::npos) {
        return MatchesPattern(name, pattern.substr(0, semicolon)) ||
               MatchesPattern(name, pattern.substr(semicolon + 1));
    }
    if (pattern == "*.*")
        return true;
    // Greedy wildcard match with backtracking to the last "*".
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
            ++n;
            ++p;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::optional<std::vector<std::string>> ListFiles(const std::string& folder,
                                                  std::string_view pattern) {
    return ListEntries(folder, EntryKind::File, pattern);
}

std::optional<std::vector<std::string>> ListSubfolders(const std::string& folder) {
    return ListEntries(folder, EntryKind::Folder, {});
}

} // namespace tessarin
