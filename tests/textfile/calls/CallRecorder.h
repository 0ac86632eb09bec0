#pragma once

#include <string>
#include <vector>

namespace tessarin::testsupport {

// Records, while it lives, the file system calls this process makes on the
// files of one folder: write, fsync, link and rename, in the order made. The
// calls are caught by functions of the same names in this test program that
// pass each call on to the C library.
//
// Each call is one text: "write NAME", "fsync NAME", "link FROM TO",
// "rename FROM TO", with names relative to the folder ("." for the folder
// itself) and the six random characters of a hidden temporary name shown as
// "XXXXXX".
class CallRecorder {
public:
    explicit CallRecorder(const std::string& folder);
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    std::vector<std::string> Calls() const;
};

} // namespace tessarin::testsupport
