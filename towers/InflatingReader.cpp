#include "towers/InflatingReader.h"

#include "i18n/UiText.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tessarin {
namespace {

constexpr std::size_t kInputChunk = 256 * 1024;
std::string ReadError() {
    return Tr("tessarin::InflatingReader", "読み込み中にｴﾗｰが起きました。");
}

} // namespace

bool StartsWithGzipMagic(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

struct InflatingReader::Inflater {
    z_stream zs{};
    bool ready = false;

    bool Start() {
        zs = z_stream{};
        // 16 + 15: gzip wrapper, the largest window.
        ready = inflateInit2(&zs, 16 + 15) == Z_OK;
        return ready;
    }
    ~Inflater() {
        if (ready)
            inflateEnd(&zs);
    }
};

InflatingReader::InflatingReader() = default;

InflatingReader::~InflatingReader() {
    if (file_)
        std::fclose(file_);
}

Status InflatingReader::Fail(const std::string& why) {
    failed_ = true;
    atEnd_ = true;
    return Status::Fail(path_ + ": " + why);
}

Status InflatingReader::Open(const std::string& path) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        if (errno == EACCES)
            return Fail(Tr("tessarin::InflatingReader", "読み取りの権限がありません。"));
        return Fail(Fill(Tr("tessarin::InflatingReader", "ﾌｧｲﾙを開けません (%1)。"),
                         {std::strerror(errno)}));
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    fileSize_ = ec ? 0 : static_cast<std::uint64_t>(size);
    if (!FillInput() && input_.empty()) {
        if (failed_)
            return Status::Fail(path_ + ": " + ReadError());
    }
    gzip_ = StartsWithGzipMagic(input_);
    if (gzip_) {
        inflater_ = std::make_unique<Inflater>();
        if (!inflater_->Start())
            return Fail(Tr("tessarin::InflatingReader", "gzip を展開する準備ができません。"));
    }
    return Status::Ok();
}

// Reads the next chunk of the file behind what is left of the input; false
// at the end of the file or on an error (failed_ tells which).
bool InflatingReader::FillInput() {
    if (fileEnded_)
        return false;
    input_.erase(0, inputUsed_);
    inputUsed_ = 0;
    const std::size_t had = input_.size();
    input_.resize(had + kInputChunk);
    const std::size_t got = std::fread(input_.data() + had, 1, kInputChunk, file_);
    input_.resize(had + got);
    fileRead_ += got;
    if (got < kInputChunk) {
        if (std::ferror(file_))
            failed_ = true;
        fileEnded_ = true;
    }
    return got > 0;
}

Status InflatingReader::ReadSome(std::string& out, std::size_t maxBytes) {
    if (atEnd_)
        return failed_ ? Status::Fail(path_ + ": " + ReadError()) : Status::Ok();
    if (!gzip_) {
        // Plain text: hand over what is in the buffer, then read on.
        std::size_t given = 0;
        while (given < maxBytes) {
            if (inputUsed_ == input_.size() && !FillInput())
                break;
            const std::size_t n = std::min(maxBytes - given, input_.size() - inputUsed_);
            out.append(input_, inputUsed_, n);
            inputUsed_ += n;
            given += n;
        }
        if (failed_)
            return Fail(ReadError());
        if (inputUsed_ == input_.size() && fileEnded_)
            atEnd_ = true;
        return Status::Ok();
    }

    z_stream& zs = inflater_->zs;
    const std::size_t start = out.size();
    out.resize(start + maxBytes);
    std::size_t produced = 0;
    while (produced < maxBytes) {
        if (inputUsed_ == input_.size() && !FillInput()) {
            if (failed_)
                return Fail(ReadError());
            // The data stopped before the gzip end mark.
            out.resize(start + produced);
            return Fail(
                Tr("tessarin::InflatingReader",
                   "gzip ﾃﾞｰﾀが途中で切れています (ﾀﾞｳﾝﾛｰﾄﾞが途中で終わったのかもしれません)。"));
        }
        zs.next_in = reinterpret_cast<Bytef*>(input_.data() + inputUsed_);
        zs.avail_in = static_cast<uInt>(input_.size() - inputUsed_);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + start + produced);
        zs.avail_out = static_cast<uInt>(maxBytes - produced);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        inputUsed_ = input_.size() - zs.avail_in;
        produced = maxBytes - zs.avail_out;
        if (rc == Z_STREAM_END) {
            // Another member may follow (gzip files can be concatenated);
            // anything else after the end mark is left unread, as gzip does.
            if (input_.size() - inputUsed_ < 2)
                FillInput(); // the next member's magic may start the next chunk
            if (StartsWithGzipMagic(std::string_view(input_).substr(inputUsed_))) {
                inflateReset(&zs);
                continue;
            }
            out.resize(start + produced);
            atEnd_ = true;
            return Status::Ok();
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            continue; // wants more input
        if (rc != Z_OK) {
            out.resize(start + produced);
            return Fail(Fill(Tr("tessarin::InflatingReader", "gzip ﾃﾞｰﾀが壊れています (%1)。"),
                             {zs.msg ? zs.msg : "zlib"}));
        }
    }
    out.resize(start + produced);
    return Status::Ok();
}

} // namespace tessarin
