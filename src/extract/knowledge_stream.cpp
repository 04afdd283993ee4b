/*
 * Counts each address an AddressStream accepts in the knowledge and records the place of its line.
 * When the origin gives no place, the header machine reads each part before the scan does.
 * Addresses met on a still undecided last line wait in pending_ until a later Feed or Finish
 * decides that line.
 */
#include "knowledge_stream.h"

namespace corvina {

KnowledgeStream::KnowledgeStream(SeenAddressSet& seen, AddressKnowledge& knowledge,
                                 std::size_t file, const TextOrigin& origin)
    : stream_(seen),
      knowledge_(knowledge),
      file_(file),
      origin_(origin),
      placeByLines_(origin.place == Place::kUndecided) {}

// The header machine reads the part first, so the place of every line the
// part completes is known when the scan meets the addresses on it.
std::vector<std::string> KnowledgeStream::Feed(std::string_view bytes) {
    // With a place fixed by the origin, the header machine is never fed.
    if (!placeByLines_) return stream_.Feed(bytes, *this);
    header_.Feed(bytes);
    // Settles the addresses pending from the line this part decided, before the scan adds new ones
    // for the new last line.
    SettlePending(header_.ResolvedCarriedLine());
    return stream_.Feed(bytes, *this);
}

std::vector<std::string> KnowledgeStream::Finish() {
    if (!placeByLines_) return stream_.Finish(*this);
    header_.Finish();
    SettlePending(header_.ResolvedCarriedLine());
    return stream_.Finish(*this);
}

void KnowledgeStream::Accepted(std::string_view address, std::size_t index, std::uint64_t offset) {
    knowledge_.Count(index, address, file_, origin_.InputOffset(offset));
    const Place place = placeByLines_ ? header_.PlaceAt(offset) : origin_.place;
    if (place != Place::kUndecided) {
        knowledge_.AddPlace(index, place);
        return;
    }
    // The flags grow on demand, so an address repeated on the same line is pending only once.
    if (index >= isPending_.size()) isPending_.resize(index + 1);
    if (isPending_[index]) return;
    isPending_[index] = true;
    pending_.push_back(index);
}

void KnowledgeStream::SettlePending(Place place) {
    // An undecided line keeps its addresses pending for the next part.
    if (place == Place::kUndecided) return;
    for (std::size_t index : pending_) {
        knowledge_.AddPlace(index, place);
        isPending_[index] = false;
    }
    pending_.clear();
}

}  // namespace corvina
