// The paths a run scans, as the command line names them: the paths given and
// those in "--files-from" lists, each in its place, or standard input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace corvina::cli {

// The paths of one list: one a line (a CR before the line end is dropped),
// or, when nullSeparated, each ended by a NUL byte and taken byte for byte.
// Empty entries are skipped. A NUL byte in a list of lines throws UsageError
// naming the list as `listName` and the line: the rest of that line would
// otherwise be lost without a word.
std::vector<std::string> PathsInList(std::string_view text, bool nullSeparated,
                                     const std::string& listName);

// Every path in order; "-" stands for standard input. When the command line
// names no path and no list, standard input is the one path, unless it is a
// terminal: then nothing is to be done and UsageError::UsageLineOnly() is
// thrown. A list that cannot be read throws UsageError.
std::vector<std::string> PathsToScan(const Options& options, bool standardInputIsTerminal);

}  // namespace corvina::cli
