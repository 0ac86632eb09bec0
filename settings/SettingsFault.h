#pragma once

#include <string>

// Why merrowe.ini could not be read, told so that the user can mend it.
namespace tessarin {

struct SettingsFault {
    enum class Kind {
        None,
        Missing,           // no file at the path
        Unreadable,        // it exists but cannot be read
        Empty,             // it holds nothing
        NotCp932,          // its bytes are not code page 932 text
        SectionUnreadable, // the section has no header line after it, or lies too far in
        KeyMissing,        // a number key is not there
        BadValue,          // a key's value is not a whole number in range
    };
    Kind kind = Kind::None;
    std::string section; // for the last three kinds
    std::string key;
    int line =
        0; // 1-based line of the key (of the section's header when it is unreadable); 0: none
};

// The 1-based line on which key stands in [section], as the settings reader
// finds it, or the header's line when the section cannot be read; 0 when the
// key (or the section) is not there. Lines are counted by their LF.
int IniKeyLine(const std::string& text, const std::string& section, const std::string& key);

} // namespace tessarin
