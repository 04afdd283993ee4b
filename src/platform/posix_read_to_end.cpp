/*
 * Reads a whole file or standard input into one string, appending up to 64 KiB per read until read
 * returns zero. Any failure, or a folder, throws ReadToEndError instead of giving back part of the
 * text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/read_to_end.h"

namespace corvina {
namespace {

[[noreturn]] void Unreadable(int error) { throw ReadToEndError(std::strerror(error)); }

std::string ReadDescriptorToEnd(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) Unreadable(errno);
    // Some systems read a folder as its raw entries: it is never a text.
    if (S_ISDIR(info.st_mode)) Unreadable(EISDIR);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Unreadable(errno);
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string ReadFileToEnd(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Unreadable(errno);
    try {
        std::string text = ReadDescriptorToEnd(fd);
        ::close(fd);
        return text;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

std::string ReadStandardInputToEnd() { return ReadDescriptorToEnd(STDIN_FILENO); }

}  // namespace corvina
