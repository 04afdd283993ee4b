/*
 * Fills the request from standard input, retrying reads that a signal interrupts, until the count
 * is reached or the stream ends.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/standard_input.h"

namespace corvina {

std::size_t StandardInputStream::Read(char* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(STDIN_FILENO, buffer + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ReadOnlyFileError(std::strerror(errno));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace corvina
