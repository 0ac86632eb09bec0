#include "app/LoadNotice.h"

#include <sys/stat.h>

namespace tessarin {

std::string FileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + ":" + std::to_string(st.st_ctim.tv_sec) + "." +
           std::to_string(st.st_ctim.tv_nsec);
}

bool LoadFailureNotice::ShouldReport(const std::string& path, const std::string& failure) {
    std::string key = path + '\n' + FileStamp(path) + '\n' + failure;
    if (key == key_)
        return false;
    key_ = std::move(key);
    return true;
}

void LoadFailureNotice::Forget() {
    key_.clear();
}

} // namespace tessarin
