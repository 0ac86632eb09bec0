#pragma once

#include "settings/AppSettings.h"
#include "settings/SettingsFault.h"

#include <optional>
#include <string>

// merrowe.ini: reading and writing keys in the file's text, and the record.
namespace tessarin {

// Positions in the settings text are 16-bit: a section or key that lies
// beyond this many characters cannot be read or written.
inline constexpr int kMaxIniChars = 32767;

// The value of key in [section], or the empty text when the section or key is
// absent or the section cannot be read.
std::string ReadIniValue(const std::string& text, const std::string& section,
                         const std::string& key);

// As ReadIniValue, but nullopt when the section cannot be read (no header line
// follows it, or it reaches beyond kMaxIniChars characters), so that callers
// can tell it from an absent key.
std::optional<std::string> TryReadIniValue(const std::string& text, const std::string& section,
                                           const std::string& key);

// The whole text with key in [section] set to value.
std::string WriteIniValue(const std::string& text, const std::string& section,
                          const std::string& key, const std::string& value);

// As WriteIniValue, but nullopt when the place to write lies beyond
// kMaxIniChars characters (WriteIniValue then returns the text unchanged).
std::optional<std::string> TryWriteIniValue(const std::string& text, const std::string& section,
                                            const std::string& key, const std::string& value);

// Reads all 17 keys into the record; false on the first failure, with the
// fields before it refreshed.
bool LoadSettings(const std::string& path, AppSettings& settings);
// The same, telling in fault what stopped the reading.
bool LoadSettings(const std::string& path, AppSettings& settings, SettingsFault& fault);

// Writes the 12 writable keys back into the existing file. A missing or empty
// file is left alone; a file that cannot be read or rewritten stays as it was.
void SaveSettings(const std::string& path, const AppSettings& settings);

} // namespace tessarin
