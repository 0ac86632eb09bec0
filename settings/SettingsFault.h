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
        NotCp932,          // its bytes are neither code page 932 nor UTF-8 text (line: the first)
        NoCp932Form,       // UTF-8 text with a character code page 932 lacks (line, detail)
        SectionUnreadable, // the section has no header line after it, or lies too far in
        KeyMissing,        // a number key is not there
        BadValue,          // a key's value is not a whole number in range
        BadHost,           // HOST is no host name or address
        EmptyValue,        // a text key that must name something is empty
        BadChoice,         // the value is none of those in detail
    };
    Kind kind = Kind::None;
    std::string section; // for the kinds from SectionUnreadable on
    std::string key;
    int line =
        0; // 1-based line of the key (of the section's header when it is unreadable); 0: none
    // NoCp932Form: the character and its code point ("é (U+00E9)");
    // BadChoice: the values that would do ("auto, ja, en").
    std::string detail;
    // BadValue of a key beyond the 17: the whole numbers that would do.
    long rangeMin = 0;
    long rangeMax = 0;
    // A key the file may lack: removing its line brings back the default.
    bool optionalKey = false;
};

// The 1-based line on which key stands in [section], as the settings reader
// finds it, or the header's line when the section cannot be read; 0 when the
// key (or the section) is not there. Lines are counted by their LF.
int IniKeyLine(const std::string& text, const std::string& section, const std::string& key);

} // namespace tessarin
