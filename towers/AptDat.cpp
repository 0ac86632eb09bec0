#include "towers/AptDat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tessarin {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The first `keep` blank-separated words of a row, and the rest of it (the
// name, its words joined by single spaces as FlightGear joins them).
struct Row {
    std::string_view words[5];
    std::size_t count = 0;
    std::string rest;
};

Row SplitRow(std::string_view line, std::size_t keep) {
    Row row;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i == line.size())
            break;
        std::size_t j = i;
        while (j < line.size() && !IsBlank(line[j]))
            ++j;
        const std::string_view word = line.substr(i, j - i);
        if (row.count < keep) {
            row.words[row.count++] = word;
        } else {
            if (!row.rest.empty())
                row.rest += ' ';
            row.rest += word;
        }
        i = j;
    }
    return row;
}

// A finite number within [low, high]; from_chars alone also takes "nan",
// "inf" and numbers too large for any place on Earth.
bool ReadNumber(std::string_view text, double& value, double low, double high) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value) && value >= low && value <= high;
}

// Elevations and viewpoint heights in feet: the Earth's surface lies between
// about -1,400 ft (the Dead Sea) and 29,000 ft, with room to spare.
constexpr double kLowestFt = -2000;
constexpr double kHighestFt = 30000;

// The first CR or LF of the text; npos when it has none.
std::size_t LineEnd(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' || s[i] == '\r')
            return i;
    }
    return std::string_view::npos;
}

// The row code: the digits at the start of the line, when a blank or the
// line's end follows them.
int RowCode(std::string_view line) {
    int code = 0;
    std::size_t i = 0;
    while (i < line.size() && i < 5 && line[i] >= '0' && line[i] <= '9')
        code = code * 10 + (line[i++] - '0');
    if (i == 0 || (i < line.size() && !IsBlank(line[i])))
        return -1;
    return code;
}

} // namespace

bool LooksLikeAptDat(std::string_view head) {
    const std::size_t first = LineEnd(head);
    if (first == std::string_view::npos)
        return false;
    const std::string_view mark = TrimBlanks(head.substr(0, first));
    if (mark != "I" && mark != "A")
        return false;
    std::string_view version = head.substr(first + 1);
    if (head[first] == '\r' && !version.empty() && version.front() == '\n')
        version.remove_prefix(1);
    while (!version.empty() && (version.front() == ' ' || version.front() == '\t'))
        version.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < version.size() && version[digits] >= '0' && version[digits] <= '9')
        ++digits;
    return digits > 0 && (digits == version.size() || IsBlank(version[digits]));
}

void AptDatParser::Feed(std::string_view bytes) {
    while (!bytes.empty() && headerOk_ && !ended_ && !lineTooLong_) {
        if (afterCr_) {
            // The LF of a CR LF that the last piece cut.
            afterCr_ = false;
            if (bytes.front() == '\n') {
                bytes.remove_prefix(1);
                continue;
            }
        }
        const std::size_t n = LineEnd(bytes);
        const std::size_t length = carry_.size() + std::min(n, bytes.size());
        if (length > kMaxAptLineBytes) {
            lineTooLong_ = true;
            carry_ = std::string();
            return;
        }
        if (n == std::string_view::npos) {
            carry_.append(bytes);
            return;
        }
        if (carry_.empty()) {
            Line(bytes.substr(0, n));
        } else {
            // Complete the line the last piece cut.
            carry_.append(bytes.substr(0, n));
            Line(carry_);
            carry_.clear();
        }
        afterCr_ = bytes[n] == '\r';
        bytes.remove_prefix(n + 1);
    }
}

void AptDatParser::Finish() {
    if (!carry_.empty() && headerOk_ && !ended_ && !lineTooLong_)
        Line(carry_);
    carry_.clear();
    if (lineNumber_ < 2)
        headerOk_ = false;
}

void AptDatParser::Line(std::string_view line) {
    ++lineNumber_;
    if (lineNumber_ == 1) {
        firstLine_.assign(line);
        return;
    }
    if (lineNumber_ == 2) {
        headerOk_ = LooksLikeAptDat(firstLine_ + "\n" + std::string(line));
        return;
    }
    // Most rows are runways, taxiways and signs: only the row code is read.
    std::size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t'))
        ++lead;
    line.remove_prefix(lead);
    if (line.empty() || line[0] < '0' || line[0] > '9')
        return;
    if (line[0] != '1' && line[0] != '9')
        return;
    const int code = RowCode(line);
    if (code == 1 || code == 16 || code == 17) {
        inAirport_ = false;
        Row row = SplitRow(line, 5);
        AptAirport airport;
        if (row.count < 5 ||
            !ReadNumber(row.words[1], airport.elevationFt, kLowestFt, kHighestFt)) {
            ++malformed_; // a broken airport row: what follows belongs to none
            return;
        }
        airport.icao = std::string(row.words[4]);
        airport.name = std::move(row.rest);
        airports_.push_back(std::move(airport));
        inAirport_ = true;
    } else if (code == 14) {
        if (!inAirport_)
            return;
        Row row = SplitRow(line, 5);
        AptViewpoint v;
        if (row.count < 4 || !ReadNumber(row.words[1], v.latDeg, -90, 90) ||
            !ReadNumber(row.words[2], v.lonDeg, -180, 180) ||
            !ReadNumber(row.words[3], v.heightFt, kLowestFt, kHighestFt)) {
            ++malformed_;
            return;
        }
        v.name = std::move(row.rest);
        airports_.back().viewpoints.push_back(std::move(v));
        ++viewpoints_;
    } else if (code == 99) {
        ended_ = true;
    }
}

} // namespace tessarin
