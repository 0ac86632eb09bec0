#include "towers/AptDat.h"

#include <charconv>
#include <cstring>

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

bool ReadNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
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
    const std::size_t first = head.find('\n');
    if (first == std::string_view::npos)
        return false;
    const std::string_view mark = TrimBlanks(head.substr(0, first));
    if (mark != "I" && mark != "A")
        return false;
    std::string_view version = head.substr(first + 1);
    while (!version.empty() && (version.front() == ' ' || version.front() == '\t'))
        version.remove_prefix(1);
    std::size_t digits = 0;
    while (digits < version.size() && version[digits] >= '0' && version[digits] <= '9')
        ++digits;
    return digits > 0 && (digits == version.size() || IsBlank(version[digits]));
}

void AptDatParser::Feed(std::string_view bytes) {
    if (!headerOk_ || ended_)
        return;
    if (!carry_.empty()) {
        // Complete the line the last piece cut.
        const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
        if (!nl) {
            carry_.append(bytes);
            return;
        }
        const std::size_t n = static_cast<const char*>(nl) - bytes.data();
        carry_.append(bytes.substr(0, n));
        Line(carry_);
        carry_.clear();
        bytes.remove_prefix(n + 1);
    }
    while (!bytes.empty() && headerOk_ && !ended_) {
        const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
        if (!nl) {
            carry_.assign(bytes);
            return;
        }
        const std::size_t n = static_cast<const char*>(nl) - bytes.data();
        Line(bytes.substr(0, n));
        bytes.remove_prefix(n + 1);
    }
}

void AptDatParser::Finish() {
    if (!carry_.empty() && headerOk_ && !ended_)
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
        if (row.count < 5 || !ReadNumber(row.words[1], airport.elevationFt))
            return; // a broken airport row: what follows belongs to none
        airport.icao = std::string(row.words[4]);
        airport.name = std::move(row.rest);
        airports_.push_back(std::move(airport));
        inAirport_ = true;
    } else if (code == 14) {
        if (!inAirport_)
            return;
        Row row = SplitRow(line, 5);
        AptViewpoint v;
        if (row.count < 4 || !ReadNumber(row.words[1], v.latDeg) ||
            !ReadNumber(row.words[2], v.lonDeg) || !ReadNumber(row.words[3], v.heightFt))
            return;
        if (v.latDeg < -90 || v.latDeg > 90 || v.lonDeg < -180 || v.lonDeg > 180)
            return;
        v.name = std::move(row.rest);
        airports_.back().viewpoints.push_back(std::move(v));
        ++viewpoints_;
    } else if (code == 99) {
        ended_ = true;
    }
}

} // namespace tessarin
