#include "address_knowledge.h"

#include <stdexcept>
#include <utility>

namespace corvina {

void AddressKnowledge::Count(std::size_t index, std::string_view address, std::size_t file,
                             std::uint64_t offset, std::uint64_t times) {
    recordsCurrent_ = false;
    if (index < size()) {
        counts_[index] += times;
        return;
    }
    if (index > size()) {
        throw std::logic_error("An address entered the seen set without being counted");
    }
    spellings_ += address;
    spellingEnds_.push_back(spellings_.size());
    counts_.push_back(times);
    firstFiles_.push_back(file);
    firstOffsets_.push_back(offset);
    seenIn_.push_back(0);
}

void AddressKnowledge::AddPlace(std::size_t index, Place place) {
    AddPlaces(index, static_cast<std::uint8_t>(place));
}

void AddressKnowledge::AddPlaces(std::size_t index, std::uint8_t places) {
    recordsCurrent_ = false;
    seenIn_.at(index) |= places;
}

const std::vector<AddressRecord>& AddressKnowledge::records() const {
    if (recordsCurrent_) return records_;
    // Records made before keep their spelling, file and offset: only counts
    // and places change.
    const std::size_t made = records_.size();
    records_.resize(size());
    for (std::size_t i = 0; i < size(); ++i) {
        AddressRecord& record = records_[i];
        if (i >= made) {
            const std::size_t begin = i == 0 ? 0 : spellingEnds_[i - 1];
            record.address.assign(spellings_, begin, spellingEnds_[i] - begin);
            record.firstFile = firstFiles_[i];
            record.firstOffset = firstOffsets_[i];
        }
        record.count = counts_[i];
        record.seenIn = seenIn_[i];
    }
    recordsCurrent_ = true;
    return records_;
}

void AddressKnowledge::Clear() {
    spellings_.clear();
    spellingEnds_.clear();
    counts_.clear();
    firstFiles_.clear();
    firstOffsets_.clear();
    seenIn_.clear();
    records_.clear();
    recordsCurrent_ = true;
}

std::vector<AddressRecord> AddressKnowledge::TakeRecords() {
    records();
    std::vector<AddressRecord> taken = std::exchange(records_, {});
    Clear();
    return taken;
}

}  // namespace corvina
