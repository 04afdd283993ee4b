#include "address_knowledge.h"

#include <stdexcept>
#include <utility>

namespace corvina {

void AddressKnowledge::Count(std::size_t index, std::string_view address, std::size_t file,
                             std::uint64_t offset, std::uint64_t times) {
    recordsCurrent_ = false;
    if (index < counts_.size()) {
        counts_[index] += times;
        return;
    }
    if (index > counts_.size()) {
        throw std::logic_error("An address entered the seen set without being counted");
    }
    records_.push_back({std::string(address), 0, file, offset, 0});
    counts_.push_back(times);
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
    for (std::size_t i = 0; i < records_.size(); ++i) {
        records_[i].count = counts_[i];
        records_[i].seenIn = seenIn_[i];
    }
    recordsCurrent_ = true;
    return records_;
}

void AddressKnowledge::Clear() {
    counts_.clear();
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
