#include "chunked_file_reader.h"

#include <algorithm>
#include <limits>

namespace corvina {

FileReadError::FileReadError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

namespace {

std::unique_ptr<ReadOnlyFile> Open(const std::string& path) {
    try {
        return std::make_unique<ReadOnlyFile>(path);
    } catch (const ReadOnlyFileError& error) {
        throw FileReadError(path, error.what());
    }
}

}  // namespace

ChunkedFileReader::ChunkedFileReader(const std::string& path, size_t chunkSize)
    : path_(path), file_(Open(path)), chunkSize_(std::max<size_t>(chunkSize, 1)) {
    length_ = file_->size();
}

ChunkedFileReader::ChunkedFileReader(FromStandardInput, size_t chunkSize)
    : path_(FromStandardInput::kName),
      stream_(std::make_unique<StandardInputStream>()),
      chunkSize_(std::max<size_t>(chunkSize, 1)) {
    // A stream ends where a read comes up short, as a file that shrank does.
    length_ = std::numeric_limits<std::int64_t>::max();
}

std::string_view ChunkedFileReader::ReadChunk() {
    if (AtEnd()) return {};
    const size_t wanted =
        static_cast<size_t>(std::min<std::int64_t>(length_ - position_, chunkSize_));
    size_t got = 0;
    try {
        got = file_ ? file_->ReadAt(position_, buffer_.get(), wanted)
                    : stream_->Read(buffer_.get(), wanted);
    } catch (const ReadOnlyFileError& error) {
        throw FileReadError(path_, error.what());
    }
    position_ += static_cast<std::int64_t>(got);
    // Short of what was asked for: the file shrank since it was opened, or the stream ended.
    if (got < wanted) length_ = position_;
    return {buffer_.get(), got};
}

}  // namespace corvina
