#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessarin::testsupport {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
public:
    // The folder is named `prefix` plus a unique suffix; throws when it cannot
    // be made.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The absolute path of `name` inside the folder.
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    // How many entries the folder holds directly.
    int EntryCount() const;
    // Their names, sorted.
    std::vector<std::string> Names() const;

    // Read and search only, for everyone: creating, renaming or removing
    // entries fails (except for root, see AsOrdinaryUser).
    void MakeReadOnly() const;
    void MakeWritable() const;

private:
    std::filesystem::path root_;
};

} // namespace tessarin::testsupport
