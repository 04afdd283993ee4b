// Text as the results files hold it: one byte per character, Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace corvina {

// The number of characters (Unicode code points) of a UTF-8 text. A byte that
// does not begin a well-formed sequence counts as one character of its own, so
// every character counted here becomes exactly one byte in ToWindows1252.
int CharacterCount(std::string_view utf8);

// The Windows-1252 ("ANSI") bytes of a UTF-8 text, one byte per character; a
// character the code page cannot hold (and a malformed byte) becomes "?".
std::string ToWindows1252(std::string_view utf8);

}  // namespace corvina
