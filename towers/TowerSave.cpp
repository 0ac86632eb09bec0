#include "towers/TowerFile.h"

#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "towers/TowerFormat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessarin {
namespace {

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

std::string SaveFailure(const std::string& path, const std::string& why) {
    return "ﾃﾞｰﾀﾌｧｲﾙに保存できませんでした。\r" + path + "\r" + why;
}

void AppendRecord(std::string& out, const TowerRecord& r) {
    auto text = [&](const std::string& s) {
        out += s;
        out += ',';
    };
    auto number = [&](std::int16_t n) {
        out += std::to_string(n);
        out += ',';
    };
    text(r.Reserved1);
    text(r.Reserved2);
    text(r.Latitude);
    text(r.Longitude);
    text(r.Altitude);
    number(r.IsFavorite);
    number(r.IsAirport);
    number(r.IsOther);
    number(r.Reserved3);
    number(r.Reserved4);
    text(r.AirportId);
    text(r.AirportName);
    out += r.Place;
    out += kCrLf;
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Makes `backup` hold what `path` holds now, in one step: a hard link under a
// temporary name renamed over the backup, or a copy where links are not
// possible. The data file itself is never moved. False when the backup could
// not be made; the previous backup is then as it was.
bool KeepAsBackup(const std::string& path, const std::string& backup) {
    std::string link = FolderOf(backup) + "/." + NameOf(backup) + ".link" +
                       std::to_string(static_cast<long>(::getpid()));
    ::unlink(link.c_str());
    if (::link(path.c_str(), link.c_str()) == 0) {
        bool renamed = ::rename(link.c_str(), backup.c_str()) == 0;
        // When the backup already was this very file, rename leaves both
        // names in place.
        ::unlink(link.c_str());
        if (renamed)
            return true;
    }
    auto old = textfile::ReadBytes(path);
    return old && textfile::WriteBytesAtomic(backup, *old);
}

// An empty file with a name of its own beside `path`, with the permissions
// the data file has (or a new file would get). Empty on failure.
std::string CreateTemporary(const std::string& path) {
    std::string name = FolderOf(path) + "/." + NameOf(path) + ".saveXXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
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
    ::close(fd);
    return name;
}

} // namespace

std::string BackupFileName(const std::string& path) {
    // The character fourth from the end, counted in characters, not bytes.
    std::size_t start = path.size();
    bool slashInTail = false;
    for (int chars = 0; chars < 4 && start > 0; ++chars) {
        do {
            --start;
        } while (start > 0 && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80);
        if (chars < 3 && path[start] == '/')
            slashInTail = true;
        if (chars == 3 && path[start] == '.' && !slashInTail) {
            return path.substr(0, start) + ".bak";
        }
    }
    return path + ".bak";
}

std::string TowerDateText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return buf;
}

std::string TowerFileText(const TowerTable& table, std::int16_t lastIndex,
                          const std::string& dateText) {
    std::string out;
    const long last = std::min<long>(lastIndex, static_cast<long>(table.slots.size()) - 1);
    out.reserve(200 + static_cast<std::size_t>(last + 1) * 96);
    out += kTowerRuleLine;
    out += kCrLf;
    out += kTowerUpdateLine;
    out += dateText;
    out += kCrLf;
    out += kTowerRuleLine;
    out += kCrLf;
    for (long i = 0; i <= last; ++i) {
        const TowerRecord& r = table.slots[static_cast<std::size_t>(i)];
        if (r.IsPresent())
            AppendRecord(out, r);
    }
    return out;
}

Status SaveTowerFile(const std::string& path, const TowerTable& table, std::int16_t lastIndex) {
    return SaveTowerFile(path, table, lastIndex, TowerDateText());
}

Status SaveTowerFile(const std::string& path, const TowerTable& table, std::int16_t lastIndex,
                     const std::string& dateText) {
    auto bytes = cp932::Encode(TowerFileText(table, lastIndex, dateText));
    if (!bytes) {
        return Status::Fail(SaveFailure(
            path, "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で書けない文字があります (" + bytes.message + ")。"));
    }

    // The new content goes to a file of its own first; only when it is
    // complete on disk does the old file become the backup and the new one
    // take the data file's name. At no moment is there no data file.
    std::string temporary = CreateTemporary(path);
    if (temporary.empty()) {
        return Status::Fail(SaveFailure(path, std::string("一時ﾌｧｲﾙを作成できません (") +
                                                  std::strerror(errno) + ")。"));
    }
    Status written = textfile::WriteBytesAtomic(temporary, *bytes);
    if (!written) {
        ::unlink(temporary.c_str());
        return Status::Fail(
            SaveFailure(path, "書き込みに失敗しました (" + written.message + ")。"));
    }

    // One generation: the backup holds the file as it was before this save.
    // With no previous file there is nothing to keep and an older backup
    // stays. A failed backup does not stop the save.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        KeepAsBackup(path, BackupFileName(path));
    }

    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temporary.c_str());
        return Status::Fail(SaveFailure(path, "ﾌｧｲﾙを置き換えられません (" + why + ")。"));
    }
    SyncFolder(FolderOf(path));
    return Status::Ok();
}

} // namespace tessarin
