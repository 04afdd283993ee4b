// Text stored as UTF-16, found in any bytes and narrowed to one byte a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvina::decode {

// A run of UTF-16 characters, little- or big-endian, each of them printable
// ASCII, tab, CR, LF or a Latin-1 letter or sign (U+00A0 to U+00FD): the
// other byte of every character is zero.
struct Utf16Run {
    std::uint64_t offset = 0;  // of its first character in the bytes searched
    std::string narrowed;      // one byte a character: the character's low byte
};

// Runs shorter than this many characters are left alone: binary data has
// short ones by chance.
inline constexpr std::size_t kMinUtf16RunLength = 8;

// Every run of at least kMinUtf16RunLength characters, in the order they
// start. A byte-order mark needs no handling: it is no such character, so a
// run starts after it. Bytes with no zero byte hold no run and cost one
// memchr.
std::vector<Utf16Run> FindUtf16Runs(std::string_view bytes);

}  // namespace corvina::decode
