#include "output/ansi_text.h"

#include <cstdint>

#include "common/utf8.h"

namespace corvina {
namespace {

constexpr char32_t kMalformed = 0xFFFFFFFF;

// Decodes the character at text[at]; advances at past it. A malformed or
// truncated sequence yields kMalformed and consumes one byte.
char32_t NextCharacter(std::string_view text, size_t& at) {
    const Utf8Character c = DecodeUtf8(text, at);
    at += c.length != 0 ? c.length : 1;
    return c.length != 0 ? c.value : kMalformed;
}

// The byte Windows-1252 gives a character, or "?" when it has none. The five
// bytes the code page leaves undefined map to the C1 controls of the same
// value, as the platform's conversion does.
char Windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    switch (c) {
        case 0x20AC:
            return '\x80';
        case 0x0081:
            return '\x81';
        case 0x201A:
            return '\x82';
        case 0x0192:
            return '\x83';
        case 0x201E:
            return '\x84';
        case 0x2026:
            return '\x85';
        case 0x2020:
            return '\x86';
        case 0x2021:
            return '\x87';
        case 0x02C6:
            return '\x88';
        case 0x2030:
            return '\x89';
        case 0x0160:
            return '\x8A';
        case 0x2039:
            return '\x8B';
        case 0x0152:
            return '\x8C';
        case 0x008D:
            return '\x8D';
        case 0x017D:
            return '\x8E';
        case 0x008F:
            return '\x8F';
        case 0x0090:
            return '\x90';
        case 0x2018:
            return '\x91';
        case 0x2019:
            return '\x92';
        case 0x201C:
            return '\x93';
        case 0x201D:
            return '\x94';
        case 0x2022:
            return '\x95';
        case 0x2013:
            return '\x96';
        case 0x2014:
            return '\x97';
        case 0x02DC:
            return '\x98';
        case 0x2122:
            return '\x99';
        case 0x0161:
            return '\x9A';
        case 0x203A:
            return '\x9B';
        case 0x0153:
            return '\x9C';
        case 0x009D:
            return '\x9D';
        case 0x017E:
            return '\x9E';
        case 0x0178:
            return '\x9F';
        default:
            return '?';
    }
}

bool IsAscii(std::string_view text) {
    for (char c : text) {
        if (static_cast<std::uint8_t>(c) >= 0x80) return false;
    }
    return true;
}

}  // namespace

int CharacterCount(std::string_view utf8) {
    if (IsAscii(utf8)) return static_cast<int>(utf8.size());
    int count = 0;
    for (size_t at = 0; at < utf8.size(); ++count) NextCharacter(utf8, at);
    return count;
}

std::string ToWindows1252(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string bytes;
    bytes.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCharacter(utf8, at);
        bytes.push_back(c == kMalformed ? '?' : Windows1252Byte(c));
    }
    return bytes;
}

}  // namespace corvina
