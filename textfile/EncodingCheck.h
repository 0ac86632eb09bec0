#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarin {

enum class ImportEncoding { Cp932, Utf8 };

// A text file's text (UTF-8, without a byte order mark) and the encoding it
// was read in. Files the user brings or edits (an import file, the settings)
// are code page 932 or UTF-8.
struct ImportReading {
    ImportEncoding encoding;
    std::string text;
};

// Reads such a file's bytes. They are read as UTF-8 only when they begin
// with the UTF-8 byte order mark, or are well-formed UTF-8 and not valid code
// page 932. Many short texts are both (the code page 932 name "ﾝ幌" is DD 9C
// 79, which is also UTF-8 "ݜy", and the UTF-8 "東京" is also code page 932):
// then the reading whose characters are more like ordinary Japanese text
// (ASCII, kana, common kanji) wins, and code page 932 on a tie. Nothing when
// the bytes are neither, or a byte order mark is followed by bytes that are
// not UTF-8.
std::optional<ImportReading> ReadImportBytes(std::string_view bytes);

} // namespace tessarin
