// Whether the program's own streams reach a person at a terminal, and what
// that terminal understands.
#pragma once

namespace corvina {

// True when standard error is a terminal, where a progress line may be redrawn.
bool StandardErrorIsTerminal();

// True when standard input is a terminal: a person would have to type the data.
bool StandardInputIsTerminal();

// True when standard output and standard error are the same terminal, so that
// anything drawn on one shows between the lines of the other.
bool StandardOutputSharesTerminalWithError();

// False when the terminal type (TERM) is unset, empty or "dumb": such a
// terminal shows escape sequences as garbage.
bool TerminalTakesEscapeSequences();

}  // namespace corvina
