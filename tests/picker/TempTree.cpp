#include "tests/picker/TempTree.h"

#include "tests/support/Files.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

namespace tessarin::test {

void TempTree::Folder(const std::string& relative) const {
    std::filesystem::create_directories(*this / relative);
}

void TempTree::File(const std::string& relative) const {
    std::filesystem::path p(*this / relative);
    std::filesystem::create_directories(p.parent_path());
    testsupport::WriteFile(p.string(), "x");
}

void TempTree::Fifo(const std::string& relative) const {
    if (::mkfifo((*this / relative).c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
}

void TempTree::Link(const std::string& target, const std::string& relative) const {
    std::filesystem::create_symlink(target, *this / relative);
}

} // namespace tessarin::test
