/*
 * Keeps each address's count, places, first spelling and first place in separate columns indexed
 * like the seen-address set, and builds the AddressRecord list from them lazily: records() appends
 * rows for new indexes and refreshes every count and place, then serves the cached list until
 * Count or AddPlaces marks it stale.
 */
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
    // Indexes must arrive in order, a new address taking index counts_.size(): with 3 records,
    // index 3 appends and index 5 throws.
    if (index > counts_.size()) {
        throw std::logic_error("An address entered the seen set without being counted");
    }
    spellings_.append(address);
    spellingEnds_.push_back(spellings_.size());
    firstPieces_.push_back({file, offset});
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
    if (records_.empty()) records_.reserve(counts_.size());  // most often asked once, at the end
    for (std::size_t i = records_.size(); i < counts_.size(); ++i) {
        // Spellings are packed end to end, so record i spans from the previous end to its own:
        // ends {5, 12} give record 1 the bytes 5 to 12.
        const std::size_t begin = i == 0 ? 0 : spellingEnds_[i - 1];
        records_.push_back({spellings_.substr(begin, spellingEnds_[i] - begin), 0,
                            firstPieces_[i].file, firstPieces_[i].offset, 0});
    }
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
    spellings_.clear();
    spellingEnds_.clear();
    firstPieces_.clear();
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
