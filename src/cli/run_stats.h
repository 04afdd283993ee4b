// The summary "--stats" prints at the end of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvina::cli {

struct RunStats {
    std::size_t filesRead = 0;        // read to their end
    std::size_t filesUnreadable = 0;  // could not be opened, or a read failed
    std::int64_t bytes = 0;           // scanned, in all files
    std::size_t addresses = 0;        // distinct addresses found
    double seconds = 0;               // from the start of the scan to its end
};

// One fact a line, for a person to read and a script to pick out:
//   3 files read
//   1 file could not be read
//   1572864 bytes (1.5 MiB)
//   42 distinct addresses
//   0.250 seconds, 6.0 MiB/s
std::string StatsReport(const RunStats& stats);

}  // namespace corvina::cli
