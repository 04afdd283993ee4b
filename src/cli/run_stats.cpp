/*
 * Formats RunStats as five newline-ended lines, with each noun made singular or plural by its
 * count and sizes shown in MiB through snprintf.
 */
#include "run_stats.h"

#include <cstdio>

namespace corvina::cli {
namespace {

std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The 64-byte buffer holds these short formats; snprintf would cut longer text rather than overrun
// the buffer.
std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string StatsReport(const RunStats& stats) {
    // Bytes over 1048576: 1572864 bytes gives 1.5 MiB, used for both the size and the rate.
    const double mebibytes = static_cast<double>(stats.bytes) / (1024.0 * 1024.0);
    std::string report;
    report += Counted(stats.filesRead, "file read\n", "files read\n");
    report +=
        Counted(stats.filesUnreadable, "file could not be read\n", "files could not be read\n");
    report += Counted(static_cast<std::size_t>(stats.bytes), "byte", "bytes") +
              Formatted(" (%.1f MiB)\n", mebibytes);
    report += Counted(stats.addresses, "distinct address\n", "distinct addresses\n");
    report += Formatted("%.3f seconds", stats.seconds);
    // A run too short to time has no meaningful rate.
    if (stats.seconds >= 0.001) report += Formatted(", %.1f MiB/s", mebibytes / stats.seconds);
    report += "\n";
    return report;
}

}  // namespace corvina::cli
