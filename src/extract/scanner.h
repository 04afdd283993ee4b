// Finding address candidates in text: the delimiter fold and the split into pieces.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace corvina {

// Replaces each of the 27 folded punctuation characters, line feed and carriage
// return by a space, in place; returns the folded text.
std::string& FoldDelimiters(std::string& text);

// Cuts text at CR LF, tab, CR and space and keeps the pieces holding both "@" and ".".
std::vector<std::string> SplitCandidates(const std::string& text);

// The 27 punctuation characters, line feed and carriage return that fold to a space.
inline constexpr std::string_view kFoldedCharacters = ",!\"#$%&'()*/:;<=>?[\\]^`{|}~\n\r";

namespace detail {
constexpr std::array<bool, 256> MakeByteTable(std::string_view members) {
    std::array<bool, 256> table{};
    for (char c : members) table[static_cast<unsigned char>(c)] = true;
    return table;
}
inline constexpr auto kFoldedTable = MakeByteTable(kFoldedCharacters);
inline constexpr auto kBoundaryTable = [] {
    auto table = MakeByteTable(kFoldedCharacters);
    table['\t'] = true;
    table[' '] = true;
    return table;
}();
}  // namespace detail

// True for every byte that ends a piece once the text is folded and split:
// the folded characters, tab and space. Inline: the scanner asks it for most bytes.
inline bool IsPieceBoundary(unsigned char byte) { return detail::kBoundaryTable[byte]; }

}  // namespace corvina
