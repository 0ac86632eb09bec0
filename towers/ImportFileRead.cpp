#include "towers/ImportFileRead.h"

#include "i18n/UiText.h"
#include "textfile/Cp932.h"
#include "textfile/EncodingCheck.h"
#include "textfile/TextFile.h"
#include "textfile/Utf8.h"
#include "towers/InflatingReader.h"
#include "towers/SpaceTrim.h"
#include "towers/TowerFormat.h"
#include "towers/TowerImport.h"
#include "towers/TwrXml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace tessarin {
namespace {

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

// What the first bytes of an import file tell.
enum class Head { Unknown, Import, Gzip, Other };

Head HeadOf(std::string_view bytes, bool atEnd) {
    if (bytes.size() < 2 && !atEnd)
        return Head::Unknown;
    if (StartsWithGzipMagic(bytes))
        return Head::Gzip;
    // The header follows a byte order mark and spaces, as the whole text is
    // read; a prefix of either may still become one.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (bytes.size() < kMark.size() && kMark.substr(0, bytes.size()) == bytes)
        return atEnd ? Head::Other : Head::Unknown;
    if (bytes.substr(0, kMark.size()) == kMark)
        bytes.remove_prefix(kMark.size());
    bytes = spaces::TrimFront(bytes);
    const std::string_view seen = bytes.substr(0, kTowerImportHeader.size());
    if (seen != kTowerImportHeader.substr(0, seen.size()))
        return Head::Other;
    if (seen.size() < kTowerImportHeader.size())
        return atEnd ? Head::Other : Head::Unknown;
    return Head::Import;
}

std::string PastTheLimit(std::string_view bytes) {
    const std::string_view kept = bytes.substr(0, kTowerImportLimit);
    const auto line = 1 + std::count(kept.begin(), kept.end(), '\n');
    return Fill(Tr("tessarin::TowerImport",
                   "%1 行目で %2 ﾊﾞｲﾄを超えています。ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙとしては大きすぎます。"),
                {std::to_string(line), std::to_string(kTowerImportLimit)});
}

// Reads the import file a piece at a time into `bytes` and stops as soon as
// it shows that it is none: gzip data, a first line without the import
// header, or the line that takes it past kTowerImportLimit bytes. A huge file
// that is something else costs no more than a piece. Gzip and Other leave
// the bytes read so far; a failure to read, or an empty or too large file,
// give Unknown with the reason in `failure`.
Head ReadImportPieces(const std::string& path, std::string& bytes, std::string& failure) {
    bytes.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        failure = e == EACCES ? kNoPermission : e == ENOENT ? kMissing : kUnreadable;
        return Head::Unknown;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = kUnreadable;
        return Head::Unknown;
    }
    Head head = Head::Unknown;
    if (st.st_size > 0)
        bytes.reserve(
            std::min<std::size_t>(static_cast<std::size_t>(st.st_size), kTowerImportLimit) + 1);
    std::vector<char> piece(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = kUnreadable;
            return Head::Unknown;
        }
        if (n == 0)
            break;
        bytes.append(piece.data(), static_cast<std::size_t>(n));
        if (head == Head::Unknown)
            head = HeadOf(bytes, false);
        if (head == Head::Gzip || head == Head::Other)
            return head;
        if (bytes.size() > kTowerImportLimit) {
            failure = PastTheLimit(bytes);
            return Head::Unknown;
        }
    }
    if (bytes.empty()) {
        failure = kEmpty;
        return Head::Unknown;
    }
    return head == Head::Unknown ? HeadOf(bytes, true) : head;
}

bool StartsLikeXml(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

// Why a file meant as FlightGear's twr.xml (so named, or beginning with "<"
// as XML does) cannot be imported; nothing when it is not meant as one.
// `start` holds its first bytes.
std::optional<std::string> TwrXmlRefusal(const std::string& path, std::string_view start) {
    if (TwrFileIcao(textfile::NameOf(path)).empty() && !StartsLikeXml(start))
        return std::nullopt;
    std::error_code ec;
    if (std::filesystem::file_size(path, ec) > kTwrXmlLimit && !ec)
        return TwrXmlTooLarge();
    auto bytes = textfile::ReadBytes(path, kTwrXmlLimit);
    if (!bytes)
        return std::nullopt;
    TwrXmlReading reading = ReadTwrXmlWithReason(*bytes);
    if (reading.tower)
        return std::nullopt;
    return std::move(reading.reason);
}

} // namespace

Result<std::string> ReadDataText(const std::string& path) {
    auto bytes = ReadWhole(path);
    if (!bytes)
        return bytes;
    auto text = cp932::Decode(*bytes);
    if (!text)
        return Result<std::string>::Fail(kNotCp932);
    return text;
}

namespace {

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

} // namespace

std::string NotAnImportFile() {
    return Fill(Tr("tessarin::TowerImport",
                   "ﾀﾜｰﾃﾞｰﾀのｲﾝﾎﾟｰﾄﾌｧｲﾙではありません (先頭行が「%1」ではありません)。"),
                {kTowerImportHeader});
}

Result<std::string> ReadImportFile(const std::string& path, std::string& notice) {
    std::string bytes;
    std::string failure;
    const Head head = ReadImportPieces(path, bytes, failure);
    // gzip data is never text: a FlightGear file that did not unpack.
    if (head == Head::Gzip)
        return Result<std::string>::Fail(GzipReason(path));
    if (head == Head::Other) {
        if (auto twr = TwrXmlRefusal(path, bytes))
            return Result<std::string>::Fail(*twr);
        return Result<std::string>::Fail(NotAnImportFile());
    }
    if (head != Head::Import)
        return Result<std::string>::Fail(failure);
    auto reading = ReadImportBytes(bytes);
    if (!reading) {
        const bool marked = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
        return Result<std::string>::Fail(marked ? kNotUtf8AfterMark : kNotCp932);
    }
    if (reading->encoding == ImportEncoding::Utf8 && !cp932::CanEncode(reading->text)) {
        notice = FirstCharacterWithoutCp932Form(reading->text);
        return Result<std::string>::Fail(notice);
    }
    return Result<std::string>::Ok(std::move(reading->text));
}

} // namespace tessarin
