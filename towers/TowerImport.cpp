#include "towers/TowerImport.h"

#include "i18n/UiText.h"

#include "textfile/Cp932.h"
#include "textfile/EncodingCheck.h"
#include "textfile/TextFile.h"
#include "textfile/Utf8.h"
#include "towers/MultiSearch.h"
#include "towers/SpaceTrim.h"
#include "towers/TowerDataFile.h"
#include "towers/TowerFormat.h"

#include "towers/InflatingReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace tessarin {
namespace {

bool StartsWithCrLf(std::string_view s) {
    return s.substr(0, 2) == kCrLf;
}
bool EndsWithCrLf(std::string_view s) {
    return s.size() >= 2 && s.substr(s.size() - 2) == kCrLf;
}

// Trims spaces; while a CR LF leads, drops it and trims again.
std::string_view DropLeadingLineEnds(std::string_view s) {
    s = spaces::Trim(s);
    while (StartsWithCrLf(s))
        s = spaces::Trim(s.substr(2));
    return s;
}

std::string Failure(const std::string& path, const std::string& why) {
    return Fill(Tr("tessarin::TowerImport", "ｲﾝﾎﾟｰﾄできませんでした。\r%1\r%2"), {path, why});
}

constexpr UiText kUnreadable = TrText("tessarin::TowerImport", "ﾌｧｲﾙを読み込めません。");
constexpr UiText kNoPermission = TrText("tessarin::TowerImport", "読み取りの権限がありません。");
constexpr UiText kMissing = TrText("tessarin::TowerImport", "ﾌｧｲﾙがありません。");
constexpr UiText kGzipOther =
    TrText("tessarin::TowerImport", "gzip で圧縮されていますが、中身は FlightGear の apt.dat "
                                    "でもﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙでもありません。");
constexpr UiText kEmpty = TrText("tessarin::TowerImport", "ﾌｧｲﾙが空です。");
constexpr UiText kNotCp932 =
    TrText("tessarin::TowerImport", "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。");
constexpr UiText kNotUtf8AfterMark =
    TrText("tessarin::TowerImport", "UTF-8 として読めないﾊﾞｲﾄがあります。");
// %1 is the character, %2 its code point.
constexpr UiText kNoCp932Form = TrText(
    "tessarin::TowerImport", "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で表せない文字「%1」(%2) があります。");

// The file's bytes, or why they cannot be had.
Result<std::string> ReadWhole(const std::string& path) {
    auto bytes = textfile::ReadBytes(path);
    if (!bytes) {
        const bool denied = ::access(path.c_str(), R_OK) != 0 && errno == EACCES;
        const bool missing = !denied && !textfile::Exists(path);
        return Result<std::string>::Fail(denied ? kNoPermission : missing ? kMissing : kUnreadable);
    }
    if (bytes->empty())
        return Result<std::string>::Fail(kEmpty);
    return bytes;
}

// Why a file of gzip data is no import file: the reader's failure when the
// data is cut off or damaged, else that its content is something else.
std::string GzipReason(const std::string& path) {
    InflatingReader reader;
    Status s = reader.Open(path);
    std::string chunk;
    // A little memory and time at most: what unpacks this far is no cut file.
    for (int chunks = 0; s && !reader.AtEnd() && chunks < 16; ++chunks) {
        chunk.clear();
        s = reader.ReadSome(chunk, 1 << 20);
    }
    if (s)
        return kGzipOther;
    const std::string named = path + ": ";
    return s.message.rfind(named, 0) == 0 ? s.message.substr(named.size()) : s.message;
}

// Reads a whole file of code page 932 text; the failure text on failure.
Result<std::string> ReadCp932(const std::string& path) {
    auto bytes = ReadWhole(path);
    if (!bytes)
        return bytes;
    auto text = cp932::Decode(*bytes);
    if (!text)
        return Result<std::string>::Fail(kNotCp932);
    return text;
}

std::string Replaced(std::string text, std::string_view mark, const std::string& by) {
    const auto at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), by);
    return text;
}

// The first character of the text that code page 932 cannot hold, named for
// the user; empty when there is none.
std::string FirstCharacterWithoutCp932Form(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = utf8::NextLenient(utf8, i, cp);
        const std::string_view ch = utf8.substr(i, len);
        if (!cp932::CanEncode(ch)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            return Replaced(Replaced(kNoCp932Form, "%1", std::string(ch)), "%2", hex);
        }
        i += len;
    }
    return {};
}

// Reads the import file, in code page 932 or in UTF-8 (see ReadImportBytes);
// a UTF-8 file must hold only characters code page 932 has, as its lines
// are written into the data file. Why it cannot be imported on failure, with
// the line that names such a character also as the notice.
Result<std::string> ReadImport(const std::string& path, std::string& notice) {
    auto bytes = ReadWhole(path);
    if (!bytes)
        return bytes;
    // gzip data is never text: a FlightGear file that did not unpack.
    if (StartsWithGzipMagic(*bytes))
        return Result<std::string>::Fail(GzipReason(path));
    auto reading = ReadImportBytes(*bytes);
    if (!reading) {
        const bool marked = bytes->rfind("\xEF\xBB\xBF", 0) == 0;
        return Result<std::string>::Fail(marked ? kNotUtf8AfterMark : kNotCp932);
    }
    if (reading->encoding == ImportEncoding::Utf8 && !cp932::CanEncode(reading->text)) {
        notice = FirstCharacterWithoutCp932Form(reading->text);
        return Result<std::string>::Fail(notice);
    }
    return Result<std::string>::Ok(std::move(reading->text));
}

struct ImportLine {
    std::string_view line;
    std::optional<std::string_view> position;
};

// The import text split into its lines exactly as the merge walks it.
std::vector<ImportLine> SplitImportLines(std::string_view text) {
    std::vector<ImportLine> lines;
    text = DropLeadingLineEnds(text);
    while (!text.empty()) {
        auto crlf = text.find(kCrLf);
        std::string_view line = text.substr(0, crlf);
        lines.push_back({line, TowerPositionText(line)});
        if (crlf == std::string_view::npos)
            break;
        text = DropLeadingLineEnds(text.substr(crlf + 2));
        while (EndsWithCrLf(text))
            text = spaces::Trim(text.substr(0, text.size() - 2));
    }
    return lines;
}

} // namespace

std::optional<std::string_view> TowerPositionText(std::string_view line) {
    std::size_t commas[5];
    std::size_t found = 0;
    for (std::size_t i = 0; i < line.size() && found < 5; ++i) {
        if (line[i] == ',')
            commas[found++] = i;
    }
    if (found < 5)
        return std::nullopt;
    return line.substr(commas[1] + 1, commas[4] - commas[1] - 1);
}

std::string_view ImportSearchedText(std::string_view dataText) {
    // Characters, not bytes: a header that is not ours may hold Japanese.
    return dataText.substr(utf8::OffsetAfter(dataText, kTowerHeaderChars));
}

std::string MergeNewTowerLines(std::string_view dataText, std::string_view importText) {
    std::vector<ImportLine> lines = SplitImportLines(importText);
    std::vector<std::string_view> positions;
    positions.reserve(lines.size());
    for (const ImportLine& l : lines) {
        if (l.position)
            positions.push_back(*l.position);
    }
    // The searched text stays as it is for the whole merge: lines taken over
    // now are not searched.
    std::vector<bool> known =
        FindOccurringTwoCommaPatterns(positions, ImportSearchedText(dataText));
    std::string result;
    std::size_t k = 0;
    for (const ImportLine& l : lines) {
        if (!l.position)
            continue;
        if (!known[k++]) {
            result += l.line;
            result += kCrLf;
        }
    }
    return result;
}

std::string_view ImportDataText(std::string_view dataText) {
    std::string_view data = spaces::Trim(dataText);
    if (EndsWithCrLf(data))
        data.remove_suffix(2);
    return data;
}

std::string AppendImportedLines(std::string_view data, std::string_view added) {
    std::string out;
    out.reserve(data.size() + added.size() + 4);
    out += data;
    if (!EndsWithCrLf(out))
        out += kCrLf;
    out += added;
    out += kCrLf;
    return out;
}

std::optional<std::string_view> ImportBody(std::string_view importText) {
    std::string_view import = spaces::Trim(importText);
    if (import.substr(0, kTowerImportHeader.size()) != kTowerImportHeader)
        return std::nullopt;
    import = spaces::Trim(import.substr(kTowerImportHeader.size()));
    if (StartsWithCrLf(import))
        import = spaces::Trim(import.substr(2));
    return import;
}

std::optional<std::string> ApplyTowerImport(std::string_view dataText,
                                            std::string_view importText) {
    const std::string_view data = ImportDataText(dataText);
    const auto import = ImportBody(importText);
    if (!import)
        return std::nullopt;
    return AppendImportedLines(data, MergeNewTowerLines(data, *import));
}

ImportOutcome ImportTowerData(const std::string& importPath, const std::string& dataPath) {
    ImportOutcome outcome;
    auto fail = [&](const std::string& file, const std::string& why) {
        outcome.status = Status::Fail(Failure(file, why));
        outcome.failedFile = file;
        outcome.reason = why;
        return outcome;
    };
    // As after a load, a missing data file is left behind empty.
    EnsureTowerFile(dataPath);
    auto data = ReadCp932(dataPath);
    if (!data)
        return fail(dataPath, data.message);
    auto import = ReadImport(importPath, outcome.notice);
    if (!import)
        return fail(importPath, import.message);
    const auto body = ImportBody(*import);
    if (!body)
        return fail(importPath,
                    Fill(Tr("tessarin::TowerImport",
                            "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙではありません (先頭行が「%1」ではありません)。"),
                         {kTowerImportHeader}));
    const std::string_view dataText = ImportDataText(*data);
    std::size_t records = 0;
    const std::string added =
        LoadableNewLines(MergeNewTowerLines(dataText, *body), outcome, records);
    const std::string out = AppendImportedLines(dataText, added);
    // Nothing added leaves the file as loadable as it was.
    if (records > 0 && !WithinRecordLimit(out, outcome))
        return fail(importPath,
                    Fill(Tr("tessarin::TowerImport", "ﾀﾜｰﾃﾞｰﾀが %1 件を超えてしまいます。"),
                         {std::to_string(kTowerSlots)}));
    Status written = textfile::WriteTextAtomic(dataPath, out);
    if (!written)
        return fail(dataPath, Fill(Tr("tessarin::TowerImport", "ﾃﾞｰﾀﾌｧｲﾙに書き込めません (%1)。"),
                                   {written.message}));
    outcome.added = static_cast<int>(records);
    return outcome;
}

} // namespace tessarin
