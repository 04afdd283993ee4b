// The plain fold -> split -> test pipeline, one step after the other, as the
// yardstick for the streaming extractor.
#pragma once

#include <string>
#include <vector>

#include "extract/address_stream.h"
#include "extract/address_validation.h"
#include "extract/scanner.h"
#include "extract/seen_addresses.h"

namespace corvina::testing {

// Takes the text by value because the fold works in place. seen may be shared across calls, and
// only the first sighting of an address is returned. The length limit is checked on the raw
// candidate, before spaces and a full stop are trimmed.
inline std::vector<std::string> ReferenceExtract(std::string text, SeenAddressSet& seen) {
    std::vector<std::string> found;
    for (std::string candidate : SplitCandidates(FoldDelimiters(text))) {
        if (candidate.size() > AddressStream::kMaxPieceLength) continue;
        const size_t first = candidate.find_first_not_of(' ');
        candidate = first == std::string::npos
                        ? std::string()
                        : candidate.substr(first, candidate.find_last_not_of(' ') - first + 1);
        if (!candidate.empty() && candidate.back() == '.') candidate.pop_back();
        if (candidate.find('@') == std::string::npos || candidate.find('.') == std::string::npos ||
            candidate.find(' ') != std::string::npos || !IsValidEmailAddress(candidate)) {
            continue;
        }
        if (seen.Insert(candidate)) found.push_back(candidate);
    }
    return found;
}

inline std::vector<std::string> ReferenceExtract(const std::string& text) {
    SeenAddressSet seen;
    return ReferenceExtract(text, seen);
}

// Feeds text to a fresh stream in parts of partSize bytes.
inline std::vector<std::string> StreamExtract(std::string_view text, size_t partSize) {
    SeenAddressSet seen;
    AddressStream stream(seen);
    std::vector<std::string> found;
    // The last part may be shorter than partSize, because substr clamps it to the text's end.
    for (size_t at = 0; at < text.size(); at += partSize) {
        for (auto& address : stream.Feed(text.substr(at, partSize))) found.push_back(address);
    }
    // Finish yields the addresses of the piece that the last part left open.
    for (auto& address : stream.Finish()) found.push_back(address);
    return found;
}

}  // namespace corvina::testing
