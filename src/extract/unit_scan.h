// The worker's job: read one unit of a regular file and scan it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/read_only_file.h"
#include "scanned_unit.h"
#include "seen_addresses.h"

namespace corvina {

struct UnitScanSettings {
    std::size_t chunkSize = 32767;  // bytes per read
    bool knowledge = false;         // gather counts, offsets and places too
};

// What a thread keeps from one unit it scans to the next, for their memory.
struct UnitScratch {
    std::vector<char> buffer;
    SeenAddressSet unitSeen;  // for sorting out a unit's repeats
};

// Reads the unit's own bytes [begin, end) of the file and scans them. A piece
// that starts in the unit and runs past its end is read on and examined whole
// (it belongs to this unit); a piece running in from before `begin` belongs
// to the unit before. At `end` equal to the file's length, or where the file
// ends sooner, the piece open there is examined as at any end of a text.
// A failing read ends the unit: what was read before it counts, the piece
// open at the failure does not, and the failure is kept in the result.
// `scratch` is the calling thread's; `unit` is empty (new or cleared) and
// takes the result; `stop` ends the read early (the result is then of no use).
void ScanUnit(ReadOnlyFile& file, const std::string& path, std::int64_t begin, std::int64_t end,
              const UnitScanSettings& settings, UnitScratch& scratch, ScannedUnit& unit,
              const std::atomic<bool>& stop);

}  // namespace corvina
