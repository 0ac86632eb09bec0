#include "CallRecorder.h"

#include <cstdarg>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <regex>
#include <stdlib.h>
#include <unistd.h>

namespace tessarin::testsupport {
namespace {

struct Recording {
    std::mutex mutex;
    bool active = false;
    std::string folder;                // absolute, without a trailing "/"
    std::map<int, std::string> opened; // descriptor -> name within the folder
    std::vector<std::string> calls;
};

Recording& State() {
    static Recording state;
    return state;
}

// The name within the recorded folder, or nothing when outside it.
bool Within(const Recording& r, const char* path, std::string& name) {
    if (path == nullptr)
        return false;
    std::string p(path);
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p == r.folder) {
        name.assign(1, '.');  // not = ".": g++ 12 warns falsely (-Wrestrict)
        return true;
    }
    if (p.compare(0, r.folder.size() + 1, r.folder + "/") != 0)
        return false;
    static const std::regex kRandom(R"(^(\..*\.(tmp|link))[A-Za-z0-9]{6}$)");
    name = std::regex_replace(p.substr(r.folder.size() + 1), kRandom, "$1XXXXXX");
    return true;
}

void Opened(int fd, const char* path) {
    Recording& r = State();
    const std::lock_guard lock(r.mutex);
    std::string name;
    if (fd >= 0 && r.active && Within(r, path, name))
        r.opened[fd] = name;
}

void Closed(int fd) {
    Recording& r = State();
    const std::lock_guard lock(r.mutex);
    r.opened.erase(fd);
}

void OnDescriptor(const char* call, int fd) {
    Recording& r = State();
    const std::lock_guard lock(r.mutex);
    if (!r.active)
        return;
    if (auto it = r.opened.find(fd); it != r.opened.end())
        r.calls.push_back(std::string(call) + " " + it->second);
}

void OnPaths(const char* call, const char* from, const char* to) {
    Recording& r = State();
    const std::lock_guard lock(r.mutex);
    std::string a, b;
    if (r.active && Within(r, from, a) && Within(r, to, b))
        r.calls.push_back(std::string(call) + " " + a + " " + b);
}

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

CallRecorder::CallRecorder(const std::string& folder) {
    Recording& r = State();
    const std::lock_guard lock(r.mutex);
    r.folder = folder;
    while (r.folder.size() > 1 && r.folder.back() == '/')
        r.folder.pop_back();
    r.opened.clear();
    r.calls.clear();
    r.active = true;
}

CallRecorder::~CallRecorder() {
    Recording& r = State();
    const std::lock_guard lock(r.mutex);
    r.active = false;
    r.opened.clear();
}

std::vector<std::string> CallRecorder::Calls() const {
    Recording& r = State();
    const std::lock_guard lock(r.mutex);
    return r.calls;
}

} // namespace tessarin::testsupport

// The C library functions, caught on their way from the program's code.
using namespace tessarin::testsupport;

extern "C" {

int open(const char* path, int flags, ...) {
    static const auto real = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    const int fd = real(path, flags, mode);
    Opened(fd, path);
    return fd;
}

int mkstemp(char* pattern) {
    static const auto real = Next<int (*)(char*)>("mkstemp");
    const int fd = real(pattern);
    Opened(fd, pattern);
    return fd;
}

int close(int fd) {
    static const auto real = Next<int (*)(int)>("close");
    Closed(fd);
    return real(fd);
}

ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    OnDescriptor("write", fd);
    return real(fd, bytes, count);
}

int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    OnDescriptor("fsync", fd);
    return real(fd);
}

int link(const char* from, const char* to) noexcept {
    static const auto real = Next<int (*)(const char*, const char*)>("link");
    OnPaths("link", from, to);
    return real(from, to);
}

int rename(const char* from, const char* to) noexcept {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    OnPaths("rename", from, to);
    return real(from, to);
}

} // extern "C"
