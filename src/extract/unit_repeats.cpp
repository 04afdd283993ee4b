/*
 * Estimates, from a bitset of hash bits, whether a unit's candidates are mostly repeats, and
 * collapses them into one entry per distinct candidate with its count, first offset and merged
 * places. RepeatEstimate takes in only the hashes added since its last call, so it must be given
 * the same growing vector each time.
 */
#include "unit_repeats.h"

#include <cmath>

namespace corvina {

void RepeatEstimate::TakeIn(const std::vector<std::uint64_t>& hashes) {
    // High hash bits pick one of kBits positions; count_ records how far the vector has been read.
    for (; count_ < hashes.size(); ++count_) bits_.set((hashes[count_] >> 40) % kBits);
}

bool RepeatEstimate::MostlyRepeats() const {
    // Fewer candidates than this are handed on as they are: sorting them out
    // would save the run little.
    constexpr std::size_t kFewest = 64;
    if (count_ < kFewest) return false;
    const std::size_t unset = kBits - bits_.count();
    // With every bit set the logarithm is undefined, so no estimate is made.
    if (unset == 0) return false;
    // Example: 4096 of 8192 bits unset gives about 5678 distinct, mostly repeats only beyond 11356
    // candidates.
    const double distinct =
        -static_cast<double>(kBits) * std::log(static_cast<double>(unset) / kBits);
    return distinct < static_cast<double>(count_) / 2;
}

void CollapseRepeats(ScannedUnit& unit, SeenAddressSet& seen) {
    seen.Clear();
    const std::size_t count = unit.AddressCount();
    FoundSpellings once;
    std::vector<std::uint64_t> counts;
    std::vector<std::uint64_t> offsets;
    std::vector<std::uint8_t> places;
    std::vector<std::size_t> indexOf(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t hash = unit.addresses.hashes[i];
        bool added = false;
        const std::size_t index = seen.FindOrAdd(unit.Address(i), hash, added);
        indexOf[i] = index;
        if (added) {
            once.Add(unit.Address(i), hash);
            counts.push_back(1);
            offsets.push_back(unit.offsets[i]);
            places.push_back(unit.places[i]);
        } else {
            ++counts[index];
            places[index] |= unit.places[i];
        }
    }
    // Stored indices name old positions and are remapped before the vectors are replaced.
    for (UnitPiece& piece : unit.unsettledPieces) piece.index = indexOf[piece.index];
    for (std::size_t& index : unit.undecided) index = indexOf[index];
    unit.addresses = std::move(once);
    unit.counts = std::move(counts);
    unit.offsets = std::move(offsets);
    unit.places = std::move(places);
}

}  // namespace corvina
