// Streaming address extraction: bytes go in as they are read, new addresses come out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "seen_addresses.h"

namespace corvina {

// Finds the addresses in one text fed in any number of parts. A piece that runs
// over the end of one part is carried into the next, so the result never depends
// on where the text was cut. New addresses (by the shared seen-address set) come
// out in text order, spelled as found: what reference::Extractor finds in the
// whole text at once. Pieces longer than kMaxPieceLength are skipped.
class AddressStream {
  public:
    explicit AddressStream(SeenAddressSet& seen) : seen_(seen) {}

    // Scans the next part of the text; returns the new addresses of the pieces it completes.
    std::vector<std::string> Feed(std::string_view bytes);
    // Ends the text: examines the piece still open.
    std::vector<std::string> Finish();

  private:
    void ScanWholePieces(const char* begin, const char* end, std::vector<std::string>& found);
    void Examine(std::string_view piece, std::vector<std::string>& found);
    void CarryInto(const char* begin, const char* end);
    bool HasOpenPiece() const { return !open_.empty() || openTooLong_; }

    SeenAddressSet& seen_;
    std::string open_;  // the unfinished piece at the end of the text fed so far
    bool openTooLong_ = false;
};

// The new addresses of one whole text, in order of first occurrence.
std::vector<std::string> ExtractAddressesFromText(std::string text, SeenAddressSet& seen);

}  // namespace corvina
