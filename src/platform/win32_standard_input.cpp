/*
 * Fills the caller's buffer from standard input until the count is met, the stream ends or a read
 * fails, so a result shorter than the count means the end of the input.
 */
#include <windows.h>

#include <limits>

#include "platform/standard_input.h"
#include "platform/win32_text.h"

namespace corvina {

std::size_t StandardInputStream::Read(char* buffer, std::size_t count) {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    std::size_t got = 0;
    while (got < count) {
        // ReadFile takes a DWORD count, so a larger request is read in several rounds.
        const DWORD wanted = static_cast<DWORD>(
            std::min<std::size_t>(count - got, std::numeric_limits<DWORD>::max()));
        DWORD n = 0;
        if (!::ReadFile(input, buffer + got, wanted, &n, nullptr)) {
            const DWORD error = ::GetLastError();
            // The writer of a pipe closed it: the end of the stream.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;
            throw ReadOnlyFileError(SystemErrorText(error));
        }
        if (n == 0) break;
        got += n;
    }
    return got;
}

}  // namespace corvina
