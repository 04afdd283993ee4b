#include <unistd.h>

#include "platform/terminal.h"

namespace corvina {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace corvina
