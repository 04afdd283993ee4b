#include "address_knowledge.h"

#include <stdexcept>

namespace corvina {

void AddressKnowledge::Count(std::size_t index, std::string_view address, std::size_t file,
                             std::uint64_t offset, std::uint64_t times) {
    if (index < records_.size()) {
        records_[index].count += times;
        return;
    }
    if (index > records_.size()) {
        throw std::logic_error("An address entered the seen set without being counted");
    }
    records_.push_back({std::string(address), times, file, offset, 0});
}

void AddressKnowledge::AddPlace(std::size_t index, Place place) {
    AddPlaces(index, static_cast<std::uint8_t>(place));
}

void AddressKnowledge::AddPlaces(std::size_t index, std::uint8_t places) {
    records_.at(index).seenIn |= places;
}

}  // namespace corvina
