// Streaming address extraction: bytes go in as they are read, new addresses come out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "seen_addresses.h"

namespace corvina {

// Told of every piece the stream accepts as an address, repeats included.
class PieceListener {
  public:
    virtual ~PieceListener() = default;
    // `address` is spelled as at this place; `index` is its place in the seen
    // set's order of insertion, or, where every candidate is handed on, the
    // piece's own place among them; `offset` is where it starts in the text.
    virtual void Accepted(std::string_view address, std::size_t index, std::uint64_t offset) = 0;
};

// New addresses in one block of text, each with where it ends there and its
// SeenAddressSet::Hash, so that a run on another thread only looks them up.
struct FoundSpellings {
    std::string spellings;
    std::vector<std::uint32_t> ends;
    std::vector<std::uint64_t> hashes;

    std::size_t Count() const { return ends.size(); }
    std::string_view At(std::size_t i) const {
        const std::uint32_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(spellings).substr(begin, ends[i] - begin);
    }
    void Add(std::string_view address, std::uint64_t hash) {
        spellings += address;
        ends.push_back(static_cast<std::uint32_t>(spellings.size()));
        hashes.push_back(hash);
    }
    void Clear() {
        spellings.clear();
        ends.clear();
        hashes.clear();
    }
    std::size_t MemoryUse() const {
        return spellings.capacity() + ends.capacity() * sizeof(std::uint32_t) +
               hashes.capacity() * sizeof(std::uint64_t);
    }
};

// Finds the addresses in one text fed in any number of parts. A piece that runs
// over the end of one part is carried into the next, so the result never depends
// on where the text was cut. New addresses (by the shared seen-address set) come
// out in text order, spelled as found: what reference::Extractor finds in the
// whole text at once. Pieces longer than kMaxPieceLength are skipped.
class AddressStream {
  public:
    // What comes out. A unit scanned apart from the run leaves the address
    // test to the run, which tests only the candidates new to it: most of a
    // unit's addresses are repeats of earlier units' ones.
    enum class Yield {
        kNewAddresses,   // tested at once: each address once, only addresses enter the set
        kNewCandidates,  // untested: each candidate once, by the set
        kEveryCandidate  // untested, repeats included, the set left alone: the
                         // taker's own set sorts them out
    };

    explicit AddressStream(SeenAddressSet& seen, Yield yield = Yield::kNewAddresses)
        : seen_(seen), yield_(yield) {}

    // What the parts fed from now on yield. From every candidate to each
    // candidate once, the set is to hold those handed on so far, in order.
    void SetYield(Yield yield) { yield_ = yield; }

    // Scans the next part of the text; returns the new addresses of the pieces it completes.
    std::vector<std::string> Feed(std::string_view bytes);
    // Ends the text: examines the piece still open.
    std::vector<std::string> Finish();

    // The same, also telling `listener` of every accepted piece of the text,
    // in text order. The plain calls above leave that work out altogether.
    std::vector<std::string> Feed(std::string_view bytes, PieceListener& listener);
    std::vector<std::string> Finish(PieceListener& listener);

    // The plain calls, adding the new addresses to `into` rather than making
    // a string of each.
    void Feed(std::string_view bytes, FoundSpellings& into);
    void Finish(FoundSpellings& into);
    // Both: new addresses into `into`, every accepted piece to `listener`.
    void Feed(std::string_view bytes, FoundSpellings& into, PieceListener& listener);
    void Finish(FoundSpellings& into, PieceListener& listener);

  private:
    template <typename Listen>
    std::vector<std::string> FeedWith(std::string_view bytes, Listen& listen);
    template <typename Listen>
    std::vector<std::string> FinishWith(Listen& listen);
    template <typename Listen>
    void ScanWholePieces(const char* begin, const char* end, std::vector<std::string>& found,
                         Listen& listen);
    template <typename Listen>
    void Examine(std::string_view piece, std::uint64_t offset, std::vector<std::string>& found,
                 Listen& listen);
    void CarryInto(const char* begin, const char* end);
    bool HasOpenPiece() const { return !open_.empty() || openTooLong_; }
    // Where the byte at `at` of the part being fed lies in the whole text.
    std::uint64_t OffsetOf(const char* at) const {
        return partStart_ + static_cast<std::uint64_t>(at - partBegin_);
    }

    SeenAddressSet& seen_;
    Yield yield_;
    std::string open_;  // the unfinished piece at the end of the text fed so far
    bool openTooLong_ = false;
    std::uint64_t openStart_ = 0;  // where the open piece starts in the text
    std::uint64_t partStart_ = 0;  // where the part being fed starts in the text
    const char* partBegin_ = nullptr;
};

// The new addresses of one whole text, in order of first occurrence.
std::vector<std::string> ExtractAddressesFromText(std::string text, SeenAddressSet& seen);

}  // namespace corvina
