// A unit that repeats most of its candidates (a stretch of a mailing list's
// archive, say) is cheaper to hand on with each candidate once and its count:
// the run then looks up each address once instead of once a repeat, in a set
// far larger than the unit's. Most units repeat few of theirs, and for them
// the sorting costs more than it saves, so it is done only where it pays.
#pragma once

#include <cstdint>
#include <vector>

#include "scanned_unit.h"
#include "seen_addresses.h"

namespace corvina {

// True when the candidates, by their hashes, are mostly repeats: an estimate
// from one pass over the hashes, good enough to choose the cheaper way.
bool MostlyRepeats(const std::vector<std::uint64_t>& hashes);

// Makes the unit's candidates (each with its offset and place, as a unit
// scanned with knowledge holds them) into each candidate once, letter case
// ignored, spelled as first found, with its count, the offset of its first
// piece and the places of all its pieces; the pieces whose place the unit
// could not tell then name it. `seen` is cleared first and then holds the
// candidates in their new order, for a stream to go on from.
void CollapseRepeats(ScannedUnit& unit, SeenAddressSet& seen);

}  // namespace corvina
