#include "textfile/TextFile.h"

#include "textfile/Cp932.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tessarin::textfile {
namespace {

std::string Why(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// The characters mkstemp puts in place of "XXXXXX".
bool IsTemporarySuffix(std::string_view suffix) {
    if (suffix.size() != 6)
        return false;
    for (char c : suffix) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!alnum)
            return false;
    }
    return true;
}

// Removes the regular files in path's folder named prefix + six mkstemp
// characters: what an interrupted write of this very file left behind. Only
// names of that exact form go; anything else in the folder stays.
void RemoveLeftovers(const std::string& path, std::string_view kind) {
    const std::string folder = FolderOf(path);
    std::string prefix(1, '.');
    prefix += NameOf(path);
    prefix += kind;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix ||
            !IsTemporarySuffix(name.substr(prefix.size()))) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

constexpr std::string_view kTemporaryKind = ".tmp";
constexpr std::string_view kLinkKind = ".link";

// A file the user has made read-only is not to be replaced, although a
// rename over it needs only the folder's permission.
bool IsReadOnly(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

} // namespace

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

Result<std::string> ReadBytes(const std::string& path, std::size_t limit) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Result<std::string>::Fail(Why("cannot open", path));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Result<std::string>::Fail("cannot read \"" + path + "\": not a regular file");
    }
    const auto tooLarge = [&] {
        return Result<std::string>::Fail("cannot read \"" + path + "\": more than " +
                                         std::to_string(limit) + " bytes");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        return tooLarge();
    }
    // Read straight into a buffer of the file's size; keep reading to the
    // end all the same, in case the file grows meanwhile.
    std::string data;
    if (st.st_size > 0)
        data.resize(static_cast<std::size_t>(st.st_size));
    std::size_t used = 0;
    char more[65536];
    for (;;) {
        // With the buffer full, a small read tells the end from more data.
        const bool full = used == data.size();
        char* into = full ? more : data.data() + used;
        ssize_t n = ::read(fd, into, full ? sizeof more : data.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            auto r = Result<std::string>::Fail(Why("cannot read", path));
            ::close(fd);
            return r;
        }
        if (n == 0)
            break;
        if (full)
            data.append(more, static_cast<std::size_t>(n));
        used += static_cast<std::size_t>(n);
        if (used > limit) { // grown since
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    data.resize(used);
    return Result<std::string>::Ok(std::move(data));
}

Result<std::string> ReadText(const std::string& path) {
    auto bytes = ReadBytes(path);
    if (!bytes)
        return bytes;
    auto text = cp932::Decode(*bytes);
    if (!text)
        return Result<std::string>::Fail("\"" + path + "\": " + text.message);
    return text;
}

PendingWrite::PendingWrite(std::string path, std::string temporary)
    : path_(std::move(path)), temporary_(std::move(temporary)) {}

PendingWrite::PendingWrite(PendingWrite&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::exchange(other.temporary_, {})) {}

PendingWrite& PendingWrite::operator=(PendingWrite&& other) noexcept {
    if (this != &other) {
        Discard();
        path_ = std::move(other.path_);
        temporary_ = std::exchange(other.temporary_, {});
    }
    return *this;
}

PendingWrite::~PendingWrite() {
    Discard();
}

void PendingWrite::Discard() {
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

Status PendingWrite::Commit() {
    if (temporary_.empty())
        return Status::Fail("nothing to write to \"" + path_ + "\"");
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        Status s = Status::Fail(Why("cannot replace", path_));
        Discard();
        return s;
    }
    temporary_.clear();
    // Make the rename itself durable.
    SyncFolder(FolderOf(path_));
    RemoveLeftovers(path_, kTemporaryKind);
    return Status::Ok();
}

Result<PendingWrite> PrepareAtomicWrite(const std::string& path, std::string_view bytes) {
    struct stat st {};
    const bool replacing = ::stat(path.c_str(), &st) == 0;
    if (replacing && IsReadOnly(path, st))
        return Result<PendingWrite>::Fail("cannot replace \"" + path + "\": the file is read-only");

    std::string folder = FolderOf(path);
    std::string tmpl = folder + "/." + NameOf(path) + std::string(kTemporaryKind) + "XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return Result<PendingWrite>::Fail(Why("cannot create a temporary file in", folder));
    PendingWrite pending(path, tmpl);

    // Keep the permissions of the file being replaced; new files get the
    // usual 0666 less the umask.
    mode_t mode;
    if (replacing) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    auto fail = [&](const std::string& what) {
        auto r = Result<PendingWrite>::Fail(Why(what, path));
        ::close(fd);
        return r;
    };
    if (!WriteAll(fd, bytes))
        return fail("cannot write");
    if (::fsync(fd) != 0)
        return fail("cannot flush");
    if (::close(fd) != 0)
        return Result<PendingWrite>::Fail(Why("cannot close", path));
    return Result<PendingWrite>::Ok(std::move(pending));
}

bool KeepAsBackup(const std::string& path, const std::string& backupPath) {
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return false;
    std::string link =
        FolderOf(backupPath) + "/." + NameOf(backupPath) + std::string(kLinkKind) + "XXXXXX";
    int fd = ::mkstemp(link.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(link.c_str());
        if (::link(path.c_str(), link.c_str()) == 0) {
            const bool renamed = ::rename(link.c_str(), backupPath.c_str()) == 0;
            // When the backup already was this very file, rename leaves both names.
            ::unlink(link.c_str());
            if (renamed) {
                RemoveLeftovers(backupPath, kLinkKind);
                return true;
            }
        }
    }
    auto bytes = ReadBytes(path);
    return bytes && WriteBytesAtomic(backupPath, *bytes);
}

Status WriteBytesAtomic(const std::string& path, std::string_view bytes) {
    auto pending = PrepareAtomicWrite(path, bytes);
    if (!pending)
        return Status::Fail(pending.message);
    return pending->Commit();
}

Status WriteBytesAtomicWithBackup(const std::string& path, std::string_view bytes,
                                  const std::string& backupPath) {
    auto pending = PrepareAtomicWrite(path, bytes);
    if (!pending)
        return Status::Fail(pending.message);
    // A backup that cannot be made does not stop the write.
    KeepAsBackup(path, backupPath);
    return pending->Commit();
}

Status WriteTextAtomic(const std::string& path, std::string_view utf8) {
    auto bytes = cp932::Encode(utf8);
    if (!bytes)
        return Status::Fail(bytes.message);
    return WriteBytesAtomic(path, *bytes);
}

} // namespace tessarin::textfile
