// Whether the program's own streams reach a person at a terminal.
#pragma once

namespace corvina {

// True when standard error is a terminal, where a progress line may be redrawn.
bool StandardErrorIsTerminal();

}  // namespace corvina
