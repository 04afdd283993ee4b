// Comparing ASCII names, such as header field names, without regard to letter case.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvina {

inline char LowerAsciiChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}

// True when `text` is `lower` (written in lower case) but for ASCII letter case.
inline bool EqualsLowerCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (LowerAsciiChar(text[i]) != lower[i]) return false;
    return true;
}

inline bool EndsWithLowerCase(std::string_view text, std::string_view lower) {
    return text.size() >= lower.size() &&
           EqualsLowerCase(text.substr(text.size() - lower.size()), lower);
}

}  // namespace corvina
