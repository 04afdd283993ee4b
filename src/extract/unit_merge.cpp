// How the run takes in the units its workers scanned: the run's seen set
// decides which addresses are new, and the header state is carried from unit
// to unit so that each piece gets the place a reading from the start gives it.
#include <algorithm>

#include "address_validation.h"
#include "extraction_run.h"

namespace corvina {
namespace {

constexpr std::size_t kNotAnAddress = SeenAddressSet::npos;

void Settle(AddressKnowledge& knowledge, UnitCarry& carry, Place place) {
    if (place == Place::kUndecided) return;
    for (std::size_t index : carry.undecided) {
        knowledge.AddPlace(index, place);
        carry.isUndecided[index] = false;
    }
    carry.undecided.clear();
}

}  // namespace

std::vector<std::string_view> ExtractionRun::TakeUnit(ScannedUnit& unit, std::size_t inputIndex,
                                                      UnitCarry& carry) {
    std::vector<std::string_view> found;
    // Most of a mail folder's addresses are repeats, whose lookups miss the
    // cache in a large set: the next lookups' memory is asked for early.
    constexpr std::size_t kLookAhead = 8;
    const std::size_t count = unit.AddressCount();
    const std::vector<std::uint64_t>& hashes = unit.addresses.hashes;
    for (std::size_t i = 0; i < std::min(count, kLookAhead); ++i) seen_.Prefetch(hashes[i]);
    // The unit's candidates are in order of first occurrence, so new addresses
    // enter the run's set in the order a reading from the start finds them.
    const bool knowledge = GathersKnowledge();
    std::vector<std::size_t> runIndex(knowledge ? count : 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kLookAhead < count) seen_.Prefetch(hashes[i + kLookAhead]);
        const std::string_view address = unit.Address(i);
        bool added = false;
        const std::size_t index = seen_.FindOrAdd(address, hashes[i], IsValidEmailAddress, added);
        if (added) found.push_back(address);
        if (!knowledge) continue;
        runIndex[i] = index;
        if (index == kNotAnAddress) continue;
        knowledge_.Count(index, address, inputIndex, unit.offsets[i],
                         unit.counts.empty() ? 1 : unit.counts[i]);
        if (unit.places[i] != 0) knowledge_.AddPlaces(index, unit.places[i]);
    }
    if (!knowledge) return found;
    if (carry.header) {
        carry.header->Feed(unit.unsettledBytes);
        Settle(knowledge_, carry, carry.header->ResolvedCarriedLine());
        for (const UnitPiece& piece : unit.unsettledPieces) {
            const std::size_t index = runIndex[piece.index];
            if (index == kNotAnAddress) continue;
            const Place place = carry.header->PlaceAt(piece.offset);
            if (place == Place::kUndecided)
                carry.AddUndecided(index);
            else
                knowledge_.AddPlace(index, place);
        }
    }
    if (unit.header) carry.header = std::move(unit.header);
    for (std::size_t i : unit.undecided)
        if (runIndex[i] != kNotAnAddress) carry.AddUndecided(runIndex[i]);
    return found;
}

void ExtractionRun::EndUnits(UnitCarry& carry) {
    if (!carry.header) return;
    carry.header->Finish();
    Settle(knowledge_, carry, carry.header->ResolvedCarriedLine());
}

}  // namespace corvina
