#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tessarin::testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    root_ = pattern;
}

namespace {

// Gives the owner every right on `folder` and every folder below it, so that
// an ordinary user can remove what a test barred even its owner from. Links
// are not followed: they may point out of the tree.
void OpenForRemoval(const fs::path& folder) {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->symlink_status(kindError).type() == fs::file_type::directory)
            OpenForRemoval(it->path());
    }
}

} // namespace

TempFolder::~TempFolder() {
    // A test may leave folders read-only or remove the folder itself.
    OpenForRemoval(root_);
    std::error_code ec;
    fs::remove_all(root_, ec);
}

int TempFolder::EntryCount() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root_)) {
        ++n;
    }
    return n;
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void TempFolder::MakeReadOnly() const {
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
}

void TempFolder::MakeWritable() const {
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
}

} // namespace tessarin::testsupport
