#include "towers/TowerImport.h"
#include "i18n/UiText.h"

#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "towers/EncodingCheck.h"
#include "towers/MultiSearch.h"
#include "towers/SpaceTrim.h"
#include "towers/TowerFormat.h"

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

// Reads a whole file of code page 932 text; the failure text on failure.
Result<std::string> ReadCp932(const std::string& path, bool refuseUtf8) {
    auto bytes = textfile::ReadBytes(path);
    if (!bytes)
        return Result<std::string>::Fail(
            Failure(path, Tr("tessarin::TowerImport", "ﾌｧｲﾙを読み込めません。")));
    if (bytes->empty())
        return Result<std::string>::Fail(
            Failure(path, Tr("tessarin::TowerImport", "ﾌｧｲﾙが空です。")));
    if (refuseUtf8 && LooksLikeUtf8(*bytes)) {
        return Result<std::string>::Fail(
            Failure(path, Tr("tessarin::TowerImport",
                             "UTF-8 のﾌｧｲﾙです。Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) で保存してください。")));
    }
    auto text = cp932::Decode(*bytes);
    if (!text) {
        return Result<std::string>::Fail(
            Failure(path, Tr("tessarin::TowerImport",
                             "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。")));
    }
    return text;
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
    std::size_t chars = 0;
    std::size_t i = 0;
    while (i < dataText.size() && chars < kTowerHeaderChars) {
        ++i;
        while (i < dataText.size() && (static_cast<unsigned char>(dataText[i]) & 0xC0) == 0x80)
            ++i;
        ++chars;
    }
    return dataText.substr(i);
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
    std::vector<bool> known = FindOccurring(positions, ImportSearchedText(dataText));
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

std::optional<std::string> ApplyTowerImport(std::string_view dataText,
                                            std::string_view importText) {
    std::string_view data = spaces::Trim(dataText);
    if (EndsWithCrLf(data))
        data.remove_suffix(2);
    std::string_view import = spaces::Trim(importText);
    if (import.substr(0, kTowerImportHeader.size()) != kTowerImportHeader)
        return std::nullopt;
    import = spaces::Trim(import.substr(kTowerImportHeader.size()));
    if (StartsWithCrLf(import))
        import = spaces::Trim(import.substr(2));

    std::string added = MergeNewTowerLines(data, import);
    std::string out;
    out.reserve(data.size() + added.size() + 4);
    out += data;
    if (!EndsWithCrLf(out))
        out += kCrLf;
    out += added;
    out += kCrLf;
    return out;
}

Status ImportTowerData(const std::string& importPath, const std::string& dataPath) {
    if (!textfile::Exists(dataPath)) {
        // As after a load, a missing data file is left behind empty.
        textfile::WriteBytesAtomic(dataPath, "");
    }
    auto data = ReadCp932(dataPath, false);
    if (!data)
        return Status::Fail(data.message);
    auto import = ReadCp932(importPath, true);
    if (!import)
        return Status::Fail(import.message);
    auto out = ApplyTowerImport(*data, *import);
    if (!out) {
        return Status::Fail(
            Failure(importPath, Tr("tessarin::TowerImport",
                                   "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙではありません (先頭行が違います)。")));
    }
    Status written = textfile::WriteTextAtomic(dataPath, *out);
    if (!written) {
        return Status::Fail(
            Failure(dataPath, Fill(Tr("tessarin::TowerImport", "ﾃﾞｰﾀﾌｧｲﾙに書き込めません (%1)。"),
                                   {written.message})));
    }
    return Status::Ok();
}

} // namespace tessarin
