#pragma once

#include "textfile/Result.h"

#include <string>
#include <string_view>

// Whole-file reads and writes of 8-bit text files. Line ends are left to the
// callers: nothing here adds, removes or converts CR or LF.
namespace tessarin::textfile {

bool Exists(const std::string& path);

// The file's bytes, unchanged.
Result<std::string> ReadBytes(const std::string& path);

// The file's text, decoded from code page 932 to UTF-8.
Result<std::string> ReadText(const std::string& path);

// Replaces the file's content atomically: writes a temporary file in the same
// folder, flushes and syncs it, then renames it over the target. On any
// failure the old file is left as it was and the temporary file is removed.
Status WriteBytesAtomic(const std::string& path, std::string_view bytes);

// Encodes UTF-8 text to code page 932 and writes it with WriteBytesAtomic.
// A character code page 932 cannot hold fails the write; nothing is written.
Status WriteTextAtomic(const std::string& path, std::string_view utf8);

} // namespace tessarin::textfile
