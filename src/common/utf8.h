// Reading UTF-8 one character at a time, strictly: the one decoder the file
// names, the results files and the command line's text output share.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvina {

struct Utf8Character {
    char32_t value = 0;
    // Bytes of the well-formed character; 0 when the bytes at the position do
    // not start one (overlong, surrogate, beyond U+10FFFF, cut short, a stray
    // continuation byte).
    std::size_t length = 0;
    // When ill-formed: how many bytes form the well-formed start of the broken
    // sequence (at least 1), the part Unicode replaces by one U+FFFD.
    std::size_t illFormedLength = 0;
};

// The character starting at text[at]; at must be inside the text.
Utf8Character DecodeUtf8(std::string_view text, std::size_t at);

}  // namespace corvina
