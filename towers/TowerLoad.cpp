#include "i18n/UiText.h"
#include "towers/TowerFile.h"

#include "textfile/Cp932.h"
#include "textfile/TextFile.h"
#include "towers/SpaceTrim.h"
#include "towers/TowerDataFile.h"

#include <string_view>

namespace tessarin {
namespace {

// A last line without a line feed is never read; it only matters when it
// would have been a record.
bool HoldsRecord(std::string_view tail) {
    tail = spaces::Trim(tail);
    if (auto semicolon = tail.find(';'); semicolon != std::string_view::npos) {
        tail = tail.substr(0, semicolon);
    }
    for (char c : tail) {
        if (c != ' ' && c != '\r' && c != '\n')
            return true;
    }
    return false;
}

std::string Failure(const std::string& path, const std::string& why) {
    return Fill(Tr("tessarin::TowerFile", "ﾃﾞｰﾀﾌｧｲﾙを読み込めませんでした。\r%1\r%2"), {path, why});
}

TowerLoadResult Failed(const std::string& path, const std::string& why) {
    TowerLoadResult r;
    r.lastIndex = 0;
    r.complete = false;
    r.failure = Failure(path, why);
    return r;
}

std::string AboutLine(int lineNumber) {
    return Fill(Tr("tessarin::TowerFile", "約%1行目: "), {std::to_string(lineNumber)});
}

} // namespace

std::string TowerBadLineMessage(int lineNumber) {
    return Fill(Tr("tessarin::TowerFile", "ﾃﾞｰﾀが不正です。 約%1行目"),
                {std::to_string(lineNumber)});
}

namespace {

// Fills slots from 0 on; `written` receives how many slots from slot 0 were
// filled field by field in full (a refused line's slot included), so that
// a caller that reuses the slots knows which ones still hold old entries.
TowerLoadResult Load(const std::string& path, TowerTable& table, std::size_t& written) {
    written = 0;
    if (!EnsureTowerFile(path))
        return Failed(path, Tr("tessarin::TowerFile", "ﾌｧｲﾙがなく、作成もできません。"));
    auto bytes = textfile::ReadBytes(path);
    if (!bytes)
        return Failed(path, Tr("tessarin::TowerFile", "ﾌｧｲﾙを開けません。"));
    auto decoded = cp932::Decode(*bytes);
    if (!decoded) {
        return Failed(path, Tr("tessarin::TowerFile",
                               "Shift_JIS (ｺｰﾄﾞﾍﾟｰｼﾞ 932) として読めないﾊﾞｲﾄがあります。"));
    }
    const std::string& text = *decoded;

    TowerLoadResult result;
    auto firstLf = text.find('\n');
    if (firstLf == std::string::npos) {
        // The first line is never read; nothing follows it.
        result.complete = true;
        return result;
    }
    std::size_t at = firstLf + 1; // start of the remaining text

    const std::size_t capacity = table.slots.size();
    std::size_t records = 0;
    int lineNumber = 2;
    while (auto line = NextTowerLine(text, at)) {
        const std::string_view raw = *line;
        // A line past the last slot is only judged, to tell a record from a
        // blank or overlong line.
        const TowerLine kind =
            records < capacity ? ReadTowerLine(raw, table.slots[records]) : CheckTowerLine(raw);
        if (records >= capacity && kind != TowerLine::Blank && kind != TowerLine::TooLong) {
            return Failed(path, Fill(Tr("tessarin::TowerFile", "ﾚｺｰﾄﾞが %1 件を超えています。"),
                                     {std::to_string(capacity)}));
        }
        switch (kind) {
        case TowerLine::Blank:
            break;
        case TowerLine::TooLong:
            return Failed(path, AboutLine(lineNumber) +
                                    Tr("tessarin::TowerFile", "1行が 32765 文字を超えています。"));
        case TowerLine::BadNumber:
            written = records + 1;
            return Failed(path,
                          AboutLine(lineNumber) + Tr("tessarin::TowerFile",
                                                     "数値の欄に、数値でない値か -32768 から 32767 "
                                                     "の範囲外の値があります。"));
        case TowerLine::NotPresent:
            written = records + 1;
            result.badLineMessage = TowerBadLineMessage(lineNumber);
            break;
        case TowerLine::Record:
            written = records + 1;
            ++records;
            break;
        }
        if (!result.badLineMessage.empty())
            break;
        ++lineNumber;
    }

    result.lastIndex = static_cast<std::int16_t>(records > 0 ? records - 1 : 0);
    if (!result.badLineMessage.empty()) {
        result.complete = false;
    } else if (HoldsRecord(std::string_view(text).substr(at))) {
        result.complete = false;
        result.failure = Failure(path, Tr("tessarin::TowerFile",
                                          "最後の行が改行で終わっていないため、その行は読み込まれて"
                                          "いません。"));
    } else {
        result.complete = true;
    }
    return result;
}

} // namespace

TowerLoadResult LoadTowerFile(const std::string& path, TowerTable& table) {
    std::size_t written = 0;
    return Load(path, table, written);
}

TowerLoadResult LoadTowerTable(const std::string& path, TowerTable& table) {
    // The same as discarding the table and creating 30001 empty slots, but
    // the slots and their texts' storage are kept: the file's lines
    // overwrite slots field by field, and only what lies beyond them and
    // still holds an entry is emptied.
    table.slots.resize(kTowerSlots);
    table.TowerLastIndex = 0;
    std::size_t written = 0;
    TowerLoadResult result = Load(path, table, written);
    for (std::size_t i = written; i < table.slots.size(); ++i)
        table.slots[i].Clear();
    table.TowerLastIndex = result.lastIndex;
    table.LoadComplete = result.complete;
    return result;
}

} // namespace tessarin
