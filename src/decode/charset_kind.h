// Whether a declared charset stores ASCII text as ASCII bytes.
#pragma once

#include <string_view>

namespace corvina::decode {

enum class CharsetKind {
    kKeepsAscii,  // ASCII text is stored as ASCII bytes: the raw scan reads it
    kHidesAscii,  // UTF-16, UTF-7, EBCDIC...: converting to UTF-8 shows the text
    kUnknown,     // no converter: the text is left as it is
};

// Asks the system's converter how it writes ASCII text in that charset; the
// common charsets are known without asking. Needs GMime initialised.
CharsetKind KindOfCharset(std::string_view name);

}  // namespace corvina::decode
