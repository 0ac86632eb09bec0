#pragma once

#include "tests/support/TempFolder.h"

#include <string>

namespace tessarin::test {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. Paths are absolute and use "/".
class TempTree {
public:
    const std::string& root() const { return root_; }
    std::string operator/(const std::string& relative) const { return root_ + "/" + relative; }

    void Folder(const std::string& relative) const;
    void File(const std::string& relative) const;
    void Fifo(const std::string& relative) const;
    void Link(const std::string& target, const std::string& relative) const;

private:
    testsupport::TempFolder folder_{"picker"};
    std::string root_ = folder_.root().string();
};

} // namespace tessarin::test
