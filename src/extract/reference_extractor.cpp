#include "reference_extractor.h"

#include <string_view>

#include "address_validation.h"
#include "scanner.h"

namespace corvina::reference {
namespace {

// Splits at every occurrence of separator; an empty text gives no parts at all,
// otherwise k separators give k + 1 parts, empty ones included.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    for (;;) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + separator.size());
    }
}

bool Holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

std::string WithoutOuterSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The address test admits ASCII only, so ASCII lower case is the whole key.
std::string AsciiLowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::string& FoldDelimiters(std::string& text) {
    for (char& c : text) {
        if (Holds(kFoldedCharacters, c)) c = ' ';
    }
    return text;
}

std::vector<std::string> SplitCandidates(const std::string& text) {
    std::vector<std::string> candidates;
    for (std::string_view line : SplitAt(text, "\r\n")) {
        for (std::string_view field : SplitAt(line, "\t")) {
            for (std::string_view part : SplitAt(field, "\r")) {
                for (std::string_view piece : SplitAt(part, " ")) {
                    if (Holds(piece, '@') && Holds(piece, '.')) candidates.emplace_back(piece);
                }
            }
        }
    }
    return candidates;
}

std::vector<std::string> AcceptedCandidates(std::string text) {
    std::vector<std::string> accepted;
    for (std::string candidate : SplitCandidates(FoldDelimiters(text))) {
        if (candidate.size() > kMaxPieceLength) continue;
        // The split leaves no spaces at either end; trimmed all the same, as the
        // checks below are written for any candidate.
        candidate = WithoutOuterSpaces(candidate);
        // An address at the end of a sentence: one full stop goes, never two.
        if (candidate.ends_with('.')) candidate.pop_back();
        if (!Holds(candidate, '@') || !Holds(candidate, '.') || Holds(candidate, ' ')) continue;
        if (!IsValidEmailAddress(candidate)) continue;
        accepted.push_back(std::move(candidate));
    }
    return accepted;
}

std::vector<std::string> Extractor::ExtractAddressesFromText(std::string text) {
    std::vector<std::string> found;
    for (std::string& address : AcceptedCandidates(std::move(text))) {
        // The first spelling found is the one reported.
        if (seenKeys_.insert(AsciiLowerCase(address)).second) found.push_back(std::move(address));
    }
    return found;
}

std::vector<std::string> ExtractAddresses(const std::string& text) {
    return Extractor().ExtractAddressesFromText(text);
}

}  // namespace corvina::reference
