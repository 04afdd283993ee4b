#include "address_stream.h"

#include <cstring>
#include <stdexcept>

#include "address_validation.h"
#include "piece_bounds.h"
#include "scanner.h"

namespace corvina {

// Every piece examined must be one the address test decides by the pattern, so
// that no piece can make the test fail and take other results down with it.
static_assert(kMaxPieceLength <= kLongestDecidedCandidate);

namespace {

bool Holds(std::string_view text, char c) {
    return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
}

// Without a listener the scan does no more than find the new addresses.
struct Silent {
    static constexpr bool kListening = false;
    static constexpr bool kCollecting = false;
};

// The same, collecting the new addresses in one block.
struct Collecting {
    static constexpr bool kListening = false;
    static constexpr bool kCollecting = true;
    FoundSpellings& into;
};

struct Telling {
    static constexpr bool kListening = true;
    static constexpr bool kCollecting = false;
    PieceListener& listener;
};

struct CollectingAndTelling {
    static constexpr bool kListening = true;
    static constexpr bool kCollecting = true;
    FoundSpellings& into;
    PieceListener& listener;
};

}  // namespace

std::vector<std::string> AddressStream::Feed(std::string_view bytes) {
    Silent silent;
    return FeedWith(bytes, silent);
}

std::vector<std::string> AddressStream::Finish() {
    Silent silent;
    return FinishWith(silent);
}

std::vector<std::string> AddressStream::Feed(std::string_view bytes, PieceListener& listener) {
    Telling telling{listener};
    return FeedWith(bytes, telling);
}

std::vector<std::string> AddressStream::Finish(PieceListener& listener) {
    Telling telling{listener};
    return FinishWith(telling);
}

void AddressStream::Feed(std::string_view bytes, FoundSpellings& into) {
    Collecting collecting{into};
    FeedWith(bytes, collecting);
}

void AddressStream::Finish(FoundSpellings& into) {
    Collecting collecting{into};
    FinishWith(collecting);
}

void AddressStream::Feed(std::string_view bytes, FoundSpellings& into, PieceListener& listener) {
    CollectingAndTelling both{into, listener};
    FeedWith(bytes, both);
}

void AddressStream::Finish(FoundSpellings& into, PieceListener& listener) {
    CollectingAndTelling both{into, listener};
    FinishWith(both);
}

template <typename Listen>
std::vector<std::string> AddressStream::FeedWith(std::string_view bytes, Listen& listen) {
    std::vector<std::string> found;
    const char* begin = bytes.data();
    const char* const end = begin + bytes.size();
    partBegin_ = begin;

    if (HasOpenPiece()) {
        const char* closing = FirstBoundary(begin, end);
        CarryInto(begin, closing);
        if (closing == end) {
            partStart_ += bytes.size();
            return found;
        }
        if (!openTooLong_) Examine(open_, openStart_, found, listen);
        open_.clear();
        openTooLong_ = false;
        begin = closing;
    }
    const char* tail = AfterLastBoundary(begin, end);
    ScanWholePieces(begin, tail, found, listen);
    openStart_ = OffsetOf(tail);
    CarryInto(tail, end);
    partStart_ += bytes.size();
    return found;
}

template <typename Listen>
std::vector<std::string> AddressStream::FinishWith(Listen& listen) {
    std::vector<std::string> found;
    if (!openTooLong_) Examine(open_, openStart_, found, listen);
    open_.clear();
    openTooLong_ = false;
    return found;
}

// [begin, end) starts at the start of a piece and ends at the end of one. Only
// pieces holding an "@" can be addresses, so the scan jumps from "@" to "@" and
// looks at the bytes around each one only.
template <typename Listen>
void AddressStream::ScanWholePieces(const char* begin, const char* end,
                                    std::vector<std::string>& found, Listen& listen) {
    const char* examined = begin;  // everything before this is done
    while (examined != end) {
        const auto* at = static_cast<const char*>(std::memchr(examined, '@', end - examined));
        if (!at) return;
        const char* pieceBegin = AfterLastBoundary(examined, at);
        const char* pieceEnd = FirstBoundary(at + 1, end);
        Examine(std::string_view(pieceBegin, pieceEnd - pieceBegin), OffsetOf(pieceBegin), found,
                listen);
        examined = pieceEnd;
    }
}

template <typename Listen>
void AddressStream::Examine(std::string_view piece, [[maybe_unused]] std::uint64_t offset,
                            std::vector<std::string>& found, Listen& listen) {
    if (piece.size() > kMaxPieceLength || !Holds(piece, '@') || !Holds(piece, '.')) return;
    // An address at the end of a sentence keeps its full stop in the piece.
    if (piece.back() == '.') piece.remove_suffix(1);
    if (!Holds(piece, '.')) return;
    const std::uint64_t hash = SeenAddressSet::Hash(piece);
    auto handOn = [&] {
        if constexpr (Listen::kCollecting)
            listen.into.Add(piece, hash);
        else
            found.emplace_back(piece);
    };
    if (yield_ == Yield::kEveryCandidate) {
        // Each candidate is one of its own: a listener is told its place
        // among those handed on, which only a collection has.
        if constexpr (Listen::kListening && !Listen::kCollecting)
            throw std::logic_error("Candidates are not counted");
        handOn();
        if constexpr (Listen::kListening && Listen::kCollecting)
            listen.listener.Accepted(piece, listen.into.Count() - 1, offset);
        return;
    }
    // Only valid addresses enter the set, so a piece already in it needs no
    // second address test; most pieces in a mail folder are such repeats.
    bool added = false;
    const size_t index = yield_ == Yield::kNewAddresses
                             ? seen_.FindOrAdd(piece, hash, IsValidEmailAddress, added)
                             : seen_.FindOrAdd(piece, hash, added);
    if (index == SeenAddressSet::npos) return;
    if (added) handOn();
    if constexpr (Listen::kListening) listen.listener.Accepted(piece, index, offset);
}

void AddressStream::CarryInto(const char* begin, const char* end) {
    if (openTooLong_ || begin == end) return;
    const size_t length = static_cast<size_t>(end - begin);
    if (open_.size() + length > kMaxPieceLength) {
        openTooLong_ = true;
        open_.clear();
        return;
    }
    open_.append(begin, length);
}

std::vector<std::string> ExtractAddressesFromText(std::string text, SeenAddressSet& seen) {
    AddressStream stream(seen);
    std::vector<std::string> found = stream.Feed(text);
    for (std::string& address : stream.Finish()) found.push_back(std::move(address));
    return found;
}

}  // namespace corvina
