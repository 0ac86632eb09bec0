#pragma once

#include <string>

// What a user would otherwise run for the same work, written plainly on the
// C library and iconv, without any of the program's own code.
namespace bench {

// Reads the whole file and converts it from code page 932 to UTF-8 with
// iconv. False on any failure.
bool ReadAndDecode(const std::string& path, std::string& utf8);

// Converts UTF-8 text to code page 932 with iconv and writes it to the file
// (created or truncated), then fsync and close. False on any failure.
bool EncodeAndWrite(const std::string& path, const std::string& utf8);

} // namespace bench
