// The worker's job: read one unit of a regular file and scan it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "chunked_file_reader.h"
#include "platform/read_only_file.h"
#include "scanned_unit.h"
#include "seen_addresses.h"

namespace corvina {

// The bytes of a large file scanned as one unit unless a run asks otherwise:
// a whole number of chunks, so that the units' reads are the chunks of a
// reading from the start.
inline constexpr std::int64_t kDefaultUnitSize = 32 * std::int64_t{ChunkedFileReader::kChunkSize};

struct UnitScanSettings {
    std::size_t chunkSize = ChunkedFileReader::kChunkSize;  // bytes per read
    bool knowledge = false;                                 // gather counts, offsets and places too
};

// The bytes a unit is read into. Unlike a vector's, its growth leaves the new
// bytes as they are, for the read that fills them, rather than zeroing them
// first: a page's first touch is then the read's.
class ReadBuffer {
  public:
    char* data() { return bytes_.get(); }
    const char* data() const { return bytes_.get(); }
    // Makes room for at least `size` bytes, the first `kept` kept.
    void Reserve(std::size_t size, std::size_t kept);

  private:
    std::unique_ptr<char[]> bytes_;
    std::size_t capacity_ = 0;
};

// What a thread keeps from one unit it scans to the next, for their memory.
struct UnitScratch {
    ReadBuffer buffer;
    SeenAddressSet unitSeen;  // for sorting out a unit's repeats
    HeaderContext header;     // reads a unit's places; its end state goes with the unit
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
