#include "towers/TowerDataFile.h"

#include "textfile/TextFile.h"
#include "textfile/Utf8.h"
#include "towers/SpaceTrim.h"
#include "towers/TowerFile.h"
#include "towers/TowerNumber.h"

#include <iterator>

namespace tessarin {
namespace {

// Fields are short: plain loops beat library searches here.
std::size_t Find(std::string_view s, char c) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c)
            return i;
    }
    return std::string_view::npos;
}

std::string_view NextField(std::string_view& rest) {
    rest = spaces::Trim(rest);
    if (!rest.empty() && rest.front() == ',') {
        rest.remove_prefix(1);
        return {};
    }
    std::string_view field;
    if (auto comma = Find(rest, ','); comma != std::string_view::npos) {
        field = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    } else if (auto cr = Find(rest, '\r'); cr != std::string_view::npos) {
        field = rest.substr(0, cr);
        rest = {};
    } else {
        // A line that lacks its carriage return: what is left is the last
        // field, and fields after it are empty.
        field = rest;
        rest = {};
    }
    return field;
}

bool TooLong(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Each character takes at least one byte: short lines need no count.
    return line.size() > kMaxTowerLineChars && utf8::CountLenient(line) > kMaxTowerLineChars;
}

// The part of a line a load reads fields from: spaces around it gone, and a
// comment replaced by the line end. Spaces before the carriage return are
// not at the end and stay. `cut` holds the text when a comment was cut.
std::string_view Content(std::string_view raw, std::string& cut) {
    std::string_view trimmed = spaces::Trim(raw);
    if (auto semicolon = trimmed.find(';'); semicolon != std::string_view::npos) {
        cut.assign(trimmed.substr(0, semicolon));
        cut += '\r';
        trimmed = cut;
    }
    return trimmed;
}

// Comment and blank lines; an empty content can only come from a line of
// spaces without its carriage return, and is blank as well.
bool IsBlank(std::string_view content) {
    return content.empty() || content.front() == '\r';
}

} // namespace

std::string NextTowerField(std::string& rest) {
    std::string_view view(rest);
    std::string field(NextField(view));
    rest.assign(view);
    return field;
}

TowerLine ReadTowerLine(std::string_view raw, TowerRecord& slot) {
    if (TooLong(raw))
        return TowerLine::TooLong;
    std::string cut;
    std::string_view rest = Content(raw, cut);
    if (IsBlank(rest))
        return TowerLine::Blank;
    slot.Reserved1 = NextField(rest);
    slot.Reserved2 = NextField(rest);
    slot.Latitude = NextField(rest);
    slot.Longitude = NextField(rest);
    slot.Altitude = NextField(rest);
    std::int16_t* numbers[] = {&slot.IsFavorite, &slot.IsAirport, &slot.IsOther, &slot.Reserved3,
                               &slot.Reserved4};
    for (std::size_t k = 0; k < std::size(numbers); ++k) {
        auto value = ParseTowerNumber(NextField(rest));
        if (!value) {
            // The slot keeps the fields read so far; the rest are as in a
            // newly created slot.
            for (std::size_t j = k; j < std::size(numbers); ++j)
                *numbers[j] = 0;
            slot.AirportId.clear();
            slot.AirportName.clear();
            slot.Place.clear();
            return TowerLine::BadNumber;
        }
        *numbers[k] = *value;
    }
    slot.AirportId = NextField(rest);
    slot.AirportName = NextField(rest);
    slot.Place = NextField(rest);
    return slot.IsPresent() ? TowerLine::Record : TowerLine::NotPresent;
}

TowerLine CheckTowerLine(std::string_view raw) {
    TowerRecord scratch;
    return ReadTowerLine(raw, scratch);
}

std::optional<std::string_view> NextTowerLine(std::string_view text, std::size_t& at) {
    // CRs and LFs before a line are blank lines, one character at a time.
    while (at < text.size() && (text[at] == '\r' || text[at] == '\n'))
        ++at;
    const std::size_t lf = text.find('\n', at);
    if (lf == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = text.substr(at, lf - at);
    at = lf + 1;
    return line;
}

TowerLine CheckNewTowerLine(std::string_view line, std::size_t& records) {
    records = 0;
    // The line as it will stand in the data file: after a line feed, with
    // its CR LF.
    std::string written(line);
    written += "\r\n";
    std::size_t at = 0;
    while (auto raw = NextTowerLine(written, at)) {
        const TowerLine kind = CheckTowerLine(*raw);
        if (kind == TowerLine::Record)
            ++records;
        else if (kind != TowerLine::Blank)
            return kind;
    }
    return records > 0 ? TowerLine::Record : TowerLine::Blank;
}

std::size_t CountTowerRecordLines(std::string_view text) {
    std::size_t count = 0;
    std::string cut;
    // The first line is never read.
    const std::size_t first = text.find('\n');
    if (first == std::string_view::npos)
        return 0;
    std::size_t at = first + 1;
    while (auto raw = NextTowerLine(text, at)) {
        if (!IsBlank(Content(*raw, cut)))
            ++count;
    }
    return count;
}

std::string LoadableNewLines(std::string_view lines, ImportOutcome& outcome, std::size_t& records) {
    records = 0;
    std::string kept;
    kept.reserve(lines.size());
    while (!lines.empty()) {
        const std::size_t end = lines.find("\r\n");
        const std::string_view line = lines.substr(0, end);
        std::size_t parts = 0;
        switch (CheckNewTowerLine(line, parts)) {
        case TowerLine::TooLong:
            ++outcome.tooLong;
            break;
        case TowerLine::BadNumber:
        case TowerLine::NotPresent:
            ++outcome.unreadable;
            break;
        case TowerLine::Blank:
        case TowerLine::Record:
            kept += line;
            kept += "\r\n";
            records += parts;
            break;
        }
        if (end == std::string_view::npos)
            break;
        lines.remove_prefix(end + 2);
    }
    return kept;
}

bool WithinRecordLimit(std::string_view newDataText, ImportOutcome& outcome) {
    const std::size_t records = CountTowerRecordLines(newDataText);
    if (records <= static_cast<std::size_t>(kTowerSlots))
        return true;
    outcome.overLimit = true;
    outcome.recordsAfter = static_cast<int>(records);
    return false;
}

bool EnsureTowerFile(const std::string& path) {
    return textfile::Exists(path) || static_cast<bool>(textfile::WriteBytesAtomic(path, ""));
}

} // namespace tessarin
