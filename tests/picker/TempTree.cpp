#include "tests/picker/TempTree.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace tessarin::test {

TempTree::TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "picker-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("mkdtemp failed");
    root_ = buffer.data();
}

TempTree::~TempTree() {
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
}

void TempTree::Folder(const std::string& relative) const {
    std::filesystem::create_directories(*this / relative);
}

void TempTree::File(const std::string& relative) const {
    std::filesystem::path p(*this / relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

void TempTree::Fifo(const std::string& relative) const {
    if (::mkfifo((*this / relative).c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
}

void TempTree::Link(const std::string& target, const std::string& relative) const {
    std::filesystem::create_symlink(target, *this / relative);
}

} // namespace tessarin::test
