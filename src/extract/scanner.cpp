/*
 * Holds the reference pipeline's folding and splitting. FoldDelimiters blanks, in place, each byte
 * its table marks. SplitCandidates then cuts the text in four nested passes (CR LF, then tab, then
 * CR, then space) and keeps each piece holding both "@" and ".".
 */
#include "scanner.h"

#include <string_view>

namespace corvina {
namespace {

// Splits at every occurrence of separator; an empty text gives no parts at all,
// otherwise k separators give k + 1 parts, empty ones included.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    // Example: "a b" at " " gives "a", then "b" once find returns npos.
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + separator.size());
    }
}

}  // namespace

std::string& FoldDelimiters(std::string& text) {
    for (char& c : text) {
        // The cast keeps bytes of 0x80 and above from indexing below the table.
        if (detail::kFoldedTable[static_cast<unsigned char>(c)]) c = ' ';
    }
    return text;
}

std::vector<std::string> SplitCandidates(const std::string& text) {
    std::vector<std::string> candidates;
    for (std::string_view line : SplitAt(text, "\r\n")) {
        for (std::string_view field : SplitAt(line, "\t")) {
            for (std::string_view part : SplitAt(field, "\r")) {
                for (std::string_view piece : SplitAt(part, " ")) {
                    // Empty pieces from doubled separators fail this test and are dropped.
                    if (piece.find('@') != std::string_view::npos &&
                        piece.find('.') != std::string_view::npos) {
                        candidates.emplace_back(piece);
                    }
                }
            }
        }
    }
    return candidates;
}

}  // namespace corvina
