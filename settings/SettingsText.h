#pragma once

#include "settings/SettingsFault.h"

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

// The settings file's text as the program reads it: code page 932, or UTF-8
// as an editor may have saved it. UTF-8 is taken only when every character
// has a code page 932 form, since a save writes the file back in code page
// 932 (with CR LF, and without the byte order mark an editor may have put
// first).
struct SettingsText {
    std::string text;      // UTF-8
    bool fromUtf8 = false; // the file was UTF-8
};

// The text of the settings file's bytes (see textfile's ReadImportBytes for
// which reading wins where both fit); nothing when they cannot be read, with
// fault naming the first line at fault: NotCp932 for bytes that neither
// encoding reads, NoCp932Form for a UTF-8 character code page 932 lacks.
std::optional<SettingsText> DecodeSettingsBytes(std::string_view bytes, SettingsFault& fault);

// The text of the settings file at path; nothing when it cannot be read or
// decoded.
std::optional<std::string> ReadSettingsText(const std::string& path);

} // namespace tessarin
