#include "chunked_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvina {
namespace {

std::string KindOfNonRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO (named pipe), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

}  // namespace

FileReadError::FileReadError(std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

ChunkedFileReader::ChunkedFileReader(const std::string& path, size_t chunkSize)
    : path_(path), buffer_(std::max<size_t>(chunkSize, 1)) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; it is
    // rejected right after by its type.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw FileReadError(path, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        throw FileReadError(path, std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw FileReadError(path, KindOfNonRegular(info.st_mode));
    }
    length_ = info.st_size;
}

ChunkedFileReader::~ChunkedFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::string_view ChunkedFileReader::ReadChunk() {
    if (AtEnd()) return {};
    const size_t wanted =
        static_cast<size_t>(std::min<std::int64_t>(length_ - position_, buffer_.size()));
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::pread(fd_, buffer_.data() + got, wanted - got, position_ + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileReadError(path_, std::strerror(errno));
        if (n == 0) break;  // the file shrank since it was opened
        got += static_cast<size_t>(n);
    }
    position_ += static_cast<std::int64_t>(got);
    if (got < wanted) length_ = position_;
    return {buffer_.data(), got};
}

}  // namespace corvina
