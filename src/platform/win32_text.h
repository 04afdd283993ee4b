// UTF-8 inside the program, UTF-16 at the Windows API, and the system's own
// wording of an error code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvina {

// The UTF-16 form of a UTF-8 text, or nothing when the text is not UTF-8. A
// lone surrogate written as its own three bytes (as Utf8FromWide writes one)
// is taken back, so that every name the system lists can be named again.
std::optional<std::wstring> WideFromUtf8(std::string_view text);

// The UTF-8 form of a UTF-16 text. Windows names may hold lone surrogates;
// each is written as the three bytes of its code point, which no UTF-8
// decoder accepts, so such a name never passes for a valid one.
std::string Utf8FromWide(std::wstring_view text);

// The system's message for a Win32 error code, in UTF-8, without the trailing
// full stop and line break ("The system cannot find the file specified").
std::string SystemErrorText(unsigned long code);

}  // namespace corvina
