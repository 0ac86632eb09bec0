#pragma once

#include "textfile/Result.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

// Whole-file reads and writes of 8-bit text files. Line ends are left to the
// callers: nothing here adds, removes or converts CR or LF.
namespace tessarin::textfile {

bool Exists(const std::string& path);

// The file's bytes, unchanged. Anything but a regular file (or a link to one)
// is refused without being read: a FIFO, a device, a folder. So is a file of
// more than `limit` bytes, without more than that being read.
Result<std::string> ReadBytes(const std::string& path,
                              std::size_t limit = std::numeric_limits<std::size_t>::max());

// The file's text, decoded from code page 932 to UTF-8.
Result<std::string> ReadText(const std::string& path);

// Replaces the file's content atomically: writes a temporary file in the same
// folder, flushes and syncs it, then renames it over the target. On any
// failure the old file is left as it was and the temporary file is removed.
// A file that is read-only (no write permission for anyone, or none for this
// process) is not replaced: that is a failure before anything is written.
// After a successful replacement, the hidden temporary copies an interrupted
// earlier write of this file left in its folder (".<name>.tmpXXXXXX") are
// removed.
Status WriteBytesAtomic(const std::string& path, std::string_view bytes);

// A replacement prepared by PrepareAtomicWrite: the new content is complete
// and synced in a temporary file beside the target; Commit renames it over
// the target. Destroyed without Commit, it leaves the target untouched.
class PendingWrite {
public:
    PendingWrite(std::string path, std::string temporary);
    PendingWrite(PendingWrite&& other) noexcept;
    PendingWrite& operator=(PendingWrite&& other) noexcept;
    PendingWrite(const PendingWrite&) = delete;
    PendingWrite& operator=(const PendingWrite&) = delete;
    ~PendingWrite();

    Status Commit();

private:
    void Discard();
    std::string path_;
    std::string temporary_;
};

// The first half of WriteBytesAtomic, for callers with a step of their own
// between "new content safely on disk" and "new content takes the name".
Result<PendingWrite> PrepareAtomicWrite(const std::string& path, std::string_view bytes);

// Makes backupPath hold what the regular file at path holds now, in one step
// (a hard link renamed over the backup, or a copy where links are impossible).
// The file itself is never moved. False when there is no such file or the
// backup could not be made; an older backup is then as it was. Once the backup
// is made, the hidden links an interrupted earlier backup of this name left
// in its folder (".<backup name>.linkXXXXXX") are removed.
bool KeepAsBackup(const std::string& path, const std::string& backupPath);

// WriteBytesAtomic that also keeps the file's previous content as backupPath:
// once the new content is safely on disk, the old file (if there is one)
// becomes the backup in one step (a hard link renamed over the backup, or a
// copy where links are impossible), then the new content takes the file's
// name. At no instant is the file missing. A backup that cannot be made does
// not stop the write; an older backup is then left as it was.
Status WriteBytesAtomicWithBackup(const std::string& path, std::string_view bytes,
                                  const std::string& backupPath);

// The folder part of a path ("." for a bare name, "/" for a root entry), and
// the last component.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Encodes UTF-8 text to code page 932 and writes it with WriteBytesAtomic.
// A character code page 932 cannot hold fails the write; nothing is written.
Status WriteTextAtomic(const std::string& path, std::string_view utf8);

} // namespace tessarin::textfile
