#include "textfile/TextFile.h"

#include "textfile/Cp932.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Makes `backup` hold what `path` holds now, in one step. The file itself is
// never moved. False when the backup could not be made.
bool KeepAsBackup(const std::string& path, const std::string& backup) {
    std::string link = FolderOf(backup) + "/." + NameOf(backup) + ".linkXXXXXX";
    int fd = ::mkstemp(link.data());
    if (fd >= 0) {
        ::close(fd);
        ::unlink(link.c_str());
        if (::link(path.c_str(), link.c_str()) == 0) {
            const bool renamed = ::rename(link.c_str(), backup.c_str()) == 0;
            // When the backup already was this very file, rename leaves both names.
            ::unlink(link.c_str());
            if (renamed)
                return true;
        }
    }
    auto old = ReadBytes(path);
    return old && WriteBytesAtomicWithBackup(backup, *old, std::string());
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

Result<std::string> ReadBytes(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result<std::string>::Fail(Why("cannot open", path));
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            auto r = Result<std::string>::Fail(Why("cannot read", path));
            ::close(fd);
            return r;
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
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

Status WriteBytesAtomic(const std::string& path, std::string_view bytes) {
    return WriteBytesAtomicWithBackup(path, bytes, std::string());
}

Status WriteBytesAtomicWithBackup(const std::string& path, std::string_view bytes,
                                  const std::string& backupPath) {
    std::string folder = FolderOf(path);
    std::string tmpl = folder + "/." + NameOf(path) + ".tmpXXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return Status::Fail(Why("cannot create a temporary file in", folder));

    // Keep the permissions of the file being replaced; new files get the
    // usual 0666 less the umask.
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);

    auto fail = [&](const std::string& what) {
        Status s = Status::Fail(Why(what, path));
        ::close(fd);
        ::unlink(tmpl.c_str());
        return s;
    };
    if (!WriteAll(fd, bytes))
        return fail("cannot write");
    if (::fsync(fd) != 0)
        return fail("cannot flush");
    if (::close(fd) != 0) {
        Status s = Status::Fail(Why("cannot close", path));
        ::unlink(tmpl.c_str());
        return s;
    }
    if (!backupPath.empty()) {
        struct stat old {};
        if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
            KeepAsBackup(path, backupPath);
        }
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        Status s = Status::Fail(Why("cannot replace", path));
        ::unlink(tmpl.c_str());
        return s;
    }
    // Make the rename itself durable.
    SyncFolder(folder);
    return Status::Ok();
}

Status WriteTextAtomic(const std::string& path, std::string_view utf8) {
    auto bytes = cp932::Encode(utf8);
    if (!bytes)
        return Status::Fail(bytes.message);
    return WriteBytesAtomic(path, *bytes);
}

} // namespace tessarin::textfile
