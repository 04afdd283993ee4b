// What a piece of text is: the bytes that end one, and the longest one examined.
// The streaming extractor and the plain reference both read their rules from here.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace corvina {

// The 27 punctuation characters, line feed and carriage return that fold to a space.
inline constexpr std::string_view kFoldedCharacters = ",!\"#$%&'()*/:;<=>?[\\]^`{|}~\n\r";

// Longer pieces are never addresses; they are skipped without being examined,
// which also bounds the memory of a piece carried from one part to the next.
inline constexpr std::size_t kMaxPieceLength = 32767;

namespace detail {
inline constexpr auto kBoundaryTable = [] {
    std::array<bool, 256> table{};
    for (char c : kFoldedCharacters) table[static_cast<unsigned char>(c)] = true;
    table['\t'] = true;
    table[' '] = true;
    return table;
}();
}  // namespace detail

// True for every byte that ends a piece once the text is folded and split:
// the folded characters, tab and space. Inline: the scanner asks it for most bytes.
inline bool IsPieceBoundary(unsigned char byte) { return detail::kBoundaryTable[byte]; }

}  // namespace corvina
