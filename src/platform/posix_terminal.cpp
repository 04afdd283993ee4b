/*
 * Answers the terminal questions from isatty, fstat on the standard descriptors and the TERM
 * variable.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/terminal.h"

namespace corvina {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

bool StandardOutputSharesTerminalWithError() {
    if (::isatty(STDOUT_FILENO) != 1 || ::isatty(STDERR_FILENO) != 1) return false;
    struct stat out {};
    struct stat err {};
    // When fstat fails after both streams were seen to be terminals, they are taken to share one.
    if (::fstat(STDOUT_FILENO, &out) != 0 || ::fstat(STDERR_FILENO, &err) != 0) return true;
    // st_rdev is the terminal device's number, so two descriptors on the same terminal compare
    // equal.
    return out.st_rdev == err.st_rdev;
}

bool TerminalTakesEscapeSequences() {
    const char* type = std::getenv("TERM");
    return type != nullptr && *type != '\0' && std::string_view(type) != "dumb";
}

}  // namespace corvina
