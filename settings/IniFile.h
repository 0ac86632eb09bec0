#pragma once

#include "settings/AppSettings.h"

#include <string>

// merrowe.ini: reading and writing keys in the file's text, and the record.
namespace tessarin {

// The value of key in [section], or the empty text when the section or key is
// absent or the section cannot be read.
std::string ReadIniValue(const std::string& text, const std::string& section,
                         const std::string& key);

// The whole text with key in [section] set to value.
std::string WriteIniValue(const std::string& text, const std::string& section,
                          const std::string& key, const std::string& value);

// Reads all 17 keys into the record; false on the first failure, with the
// fields before it refreshed.
bool LoadSettings(const std::string& path, AppSettings& settings);

// Writes the 12 writable keys back into the existing file. A missing or empty
// file is left alone; a file that cannot be read or rewritten stays as it was.
void SaveSettings(const std::string& path, const AppSettings& settings);

} // namespace tessarin
