#include "knowledge_stream.h"

namespace corvina {

KnowledgeStream::KnowledgeStream(SeenAddressSet& seen, AddressKnowledge& knowledge,
                                 std::size_t file)
    : stream_(seen), knowledge_(knowledge), file_(file) {}

// The header machine reads the part first, so the place of every line the
// part completes is known when the scan meets the addresses on it.
std::vector<std::string> KnowledgeStream::Feed(std::string_view bytes) {
    header_.Feed(bytes);
    SettlePending(header_.ResolvedCarriedLine());
    return stream_.Feed(bytes, *this);
}

std::vector<std::string> KnowledgeStream::Finish() {
    header_.Finish();
    SettlePending(header_.ResolvedCarriedLine());
    return stream_.Finish(*this);
}

void KnowledgeStream::Accepted(std::string_view address, std::size_t index, std::uint64_t offset) {
    knowledge_.Count(index, address, file_, offset);
    const Place place = header_.PlaceAt(offset);
    if (place != Place::kUndecided) {
        knowledge_.AddPlace(index, place);
        return;
    }
    if (index >= isPending_.size()) isPending_.resize(index + 1);
    if (isPending_[index]) return;
    isPending_[index] = true;
    pending_.push_back(index);
}

void KnowledgeStream::SettlePending(Place place) {
    if (place == Place::kUndecided) return;
    for (std::size_t index : pending_) {
        knowledge_.AddPlace(index, place);
        isPending_[index] = false;
    }
    pending_.clear();
}

}  // namespace corvina
