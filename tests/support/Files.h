#pragma once

#include <string>

namespace tessarin::testsupport {

// Writes `bytes` as the whole file, creating or replacing it; throws when the
// file cannot be written.
void WriteFile(const std::string& path, const std::string& bytes);

// The file's bytes, or an empty string when it cannot be read.
std::string ReadFile(const std::string& path);

} // namespace tessarin::testsupport
