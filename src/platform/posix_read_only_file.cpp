/*
 * Opens regular files for reading at any position and tests whether a path exists, through plain
 * POSIX calls. The constructor opens without blocking, checks the type with fstat on the same
 * descriptor, and closes the descriptor before each throw so none is left open. ReadAt then
 * repeats pread until the count is met or the file ends.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/read_only_file.h"

namespace corvina {
namespace {

// Gives the error's wording for the file's type; it is only reached for a mode that is not a
// regular file.
std::string KindOfNonRegular(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO (named pipe), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
    if (S_ISSOCK(mode)) return "is a socket, not a regular file";
    return "is not a regular file";
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open; it is
    // rejected right after by its type.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw ReadOnlyFileError(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        // errno is saved first, because close may overwrite it.
        const int error = errno;
        ::close(fd_);
        throw ReadOnlyFileError(std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw ReadOnlyFileError(KindOfNonRegular(info.st_mode));
    }
    size_ = info.st_size;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadOnlyFile::ReadAt(std::int64_t offset, char* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        // pread leaves the descriptor's own offset alone, so reads at different offsets do not
        // depend on the order they run in.
        const ssize_t n =
            ::pread(fd_, buffer + got, count - got, offset + static_cast<std::int64_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ReadOnlyFileError(std::strerror(errno));
        // Zero bytes means the end of the file, and the short count is returned. For example,
        // count 100 at offset 950 of a 1000-byte file gives 50.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool PathExists(const std::string& path) noexcept {
    if (path.empty()) return false;
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

}  // namespace corvina
