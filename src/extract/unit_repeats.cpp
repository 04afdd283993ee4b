#include "unit_repeats.h"

#include <bitset>
#include <cmath>
#include <cstddef>

namespace corvina {

bool MostlyRepeats(const std::vector<std::uint64_t>& hashes) {
    // Fewer candidates than this are handed on as they are: sorting them out
    // would save the run little.
    constexpr std::size_t kFewest = 64;
    if (hashes.size() < kFewest) return false;
    // Linear counting: the share of bits no hash set tells how many distinct
    // hashes set the others.
    constexpr std::size_t kBits = 8192;
    std::bitset<kBits> set;
    for (const std::uint64_t hash : hashes) set.set((hash >> 40) % kBits);
    const std::size_t unset = kBits - set.count();
    if (unset == 0) return false;
    const double distinct =
        -static_cast<double>(kBits) * std::log(static_cast<double>(unset) / kBits);
    return distinct < static_cast<double>(hashes.size()) / 2;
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
    for (UnitPiece& piece : unit.unsettledPieces) piece.index = indexOf[piece.index];
    for (std::size_t& index : unit.undecided) index = indexOf[index];
    unit.addresses = std::move(once);
    unit.counts = std::move(counts);
    unit.offsets = std::move(offsets);
    unit.places = std::move(places);
}

}  // namespace corvina
