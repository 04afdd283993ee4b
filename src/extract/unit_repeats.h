// A unit that repeats most of its candidates (a stretch of a mailing list's
// archive, say) is cheaper to hand on with each candidate once and its count:
// the run then looks up each address once instead of once a repeat, in a set
// far larger than the unit's. Most units repeat few of theirs, and for them
// the sorting costs more than it saves, so it is done only where it pays.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scanned_unit.h"
#include "seen_addresses.h"

namespace corvina {

// Tells from the hashes of a unit's candidates, taken in as the scan finds
// them, whether they are mostly repeats: an estimate good enough to choose
// the cheaper way, which looks at each hash once however often it is asked.
class RepeatEstimate {
  public:
    // Takes in the hashes after those taken in before; `hashes` holds those too.
    void TakeIn(const std::vector<std::uint64_t>& hashes);
    bool MostlyRepeats() const;

  private:
    // Linear counting: the share of bits no hash set tells how many distinct
    // hashes set the others.
    static constexpr std::size_t kBits = 8192;
    std::bitset<kBits> bits_;
    std::size_t count_ = 0;
};

// Makes the unit's candidates (each with its offset and place, as a unit
// scanned with knowledge holds them) into each candidate once, letter case
// ignored, spelled as first found, with its count, the offset of its first
// piece and the places of all its pieces; the pieces whose place the unit
// could not tell then name it. `seen` is cleared first and then holds the
// candidates in their new order, for a stream to go on from.
void CollapseRepeats(ScannedUnit& unit, SeenAddressSet& seen);

}  // namespace corvina
