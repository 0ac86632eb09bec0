#pragma once

#include "textfile/Result.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tessarin {

// Whether the bytes begin as gzip data does.
bool StartsWithGzipMagic(std::string_view bytes);

// Reads a file piece by piece, unpacking it on the way when it is gzip data
// (known by its first two bytes, whatever the file is called). Lets a caller
// work through a file of a hundred megabytes in short steps.
class InflatingReader {
public:
    InflatingReader();
    ~InflatingReader();
    InflatingReader(const InflatingReader&) = delete;
    InflatingReader& operator=(const InflatingReader&) = delete;

    // Opens the file; the failure names it.
    Status Open(const std::string& path);

    // Appends up to about `maxBytes` of the file's (unpacked) content to
    // `out`. Fails on a read error or on gzip data that is damaged or ends
    // before its end mark (a cut download), so such a file is never taken for
    // complete. After a failure or at the end nothing more is appended.
    Status ReadSome(std::string& out, std::size_t maxBytes);

    bool AtEnd() const { return atEnd_; }
    bool IsGzip() const { return gzip_; }
    // Bytes of the file read so far and the file's size: the progress.
    std::uint64_t FileBytesRead() const { return fileRead_; }
    std::uint64_t FileSize() const { return fileSize_; }

private:
    struct Inflater;
    Status Fail(const std::string& why);
    bool FillInput();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::unique_ptr<Inflater> inflater_;
    std::string input_;         // bytes read from the file, not yet used
    std::size_t inputUsed_ = 0; // of input_
    bool fileEnded_ = false;
    bool gzip_ = false;
    bool atEnd_ = false;
    bool failed_ = false;
    std::uint64_t fileRead_ = 0;
    std::uint64_t fileSize_ = 0;
};

} // namespace tessarin
