// Reads one file's raw bytes in chunks, with 64-bit positions and bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/read_only_file.h"
#include "platform/standard_input.h"

namespace corvina {

// A file that could not be opened or read; names the file and the reason.
class FileReadError : public std::runtime_error {
  public:
    FileReadError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

// Selects standard input as the file to read.
struct FromStandardInput {
    // How failures name it, as grep does.
    static constexpr const char* kName = "(standard input)";
};

class ChunkedFileReader {
  public:
    static constexpr size_t kChunkSize = 32767;

    // Opens a regular file; anything else (missing, a folder, a FIFO, a device,
    // no permission) throws FileReadError. Never blocks on a FIFO.
    explicit ChunkedFileReader(const std::string& path, size_t chunkSize = kChunkSize);
    // Reads standard input, whatever it is, in the same chunks. Its length
    // is known only once its end is reached: until then length() is the
    // largest position there is.
    explicit ChunkedFileReader(FromStandardInput, size_t chunkSize = kChunkSize);
    ChunkedFileReader(const ChunkedFileReader&) = delete;
    ChunkedFileReader& operator=(const ChunkedFileReader&) = delete;

    // The length when the file was opened; reading stops there.
    std::int64_t length() const { return length_; }
    std::int64_t position() const { return position_; }
    bool AtEnd() const { return position_ >= length_; }

    // The next chunk of at most chunkSize bytes; empty at the end. The view stays
    // valid until the next call. Throws FileReadError when the read fails.
    std::string_view ReadChunk();

  private:
    std::string path_;
    std::unique_ptr<ReadOnlyFile> file_;           // a regular file, read at the position
    std::unique_ptr<StandardInputStream> stream_;  // or standard input, read as it comes
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
    size_t chunkSize_;
    // A chunk's room, left unset: a read fills what is used of it, and
    // zeroing all of it would cost a small file more than its read.
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(chunkSize_);
};

}  // namespace corvina
