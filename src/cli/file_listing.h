// corvina-extract --list-files: the files a run would scan, in its order, so that
// a driver can split them among many runs without walking folders itself.
#pragma once

#include "error_messages.h"
#include "options.h"

namespace corvina::cli {

// Prints the files, one a line or each ended by a NUL byte (-0), to standard
// output or the output file. Exit status 0 when there is one, 1 when there
// is none, 2 when a folder could not be listed or the output not written.
int ListFiles(const Options& options, ErrorMessages& errors);

}  // namespace corvina::cli
