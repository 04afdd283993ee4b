#include "chunked_file_reader.h"

#include <algorithm>

namespace corvina {

FileReadError::FileReadError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

namespace {

ReadOnlyFile Open(const std::string& path) {
    try {
        return ReadOnlyFile(path);
    } catch (const ReadOnlyFileError& error) {
        throw FileReadError(path, error.what());
    }
}

}  // namespace

ChunkedFileReader::ChunkedFileReader(const std::string& path, size_t chunkSize)
    : path_(path), file_(Open(path)), buffer_(std::max<size_t>(chunkSize, 1)) {
    length_ = file_.size();
}

std::string_view ChunkedFileReader::ReadChunk() {
    if (AtEnd()) return {};
    const size_t wanted =
        static_cast<size_t>(std::min<std::int64_t>(length_ - position_, buffer_.size()));
    size_t got = 0;
    try {
        got = file_.ReadAt(position_, buffer_.data(), wanted);
    } catch (const ReadOnlyFileError& error) {
        throw FileReadError(path_, error.what());
    }
    position_ += static_cast<std::int64_t>(got);
    if (got < wanted) length_ = position_;  // the file shrank since it was opened
    return {buffer_.data(), got};
}

}  // namespace corvina
