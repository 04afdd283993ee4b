// The window's results files from the command line, through the same writers.
#pragma once

#include <string>
#include <vector>

#include "common/failure_reporter.h"
#include "options.h"
#include "output_file.h"

namespace corvina::cli {

// Writes the addresses as the comma-delimited or spaced text results file the
// window saves (every row, as if all were checked) and closes the output; true
// when it is complete. A failure is told to the reporter and the output is
// left unfinished (false): it must not be closed, so an old file stays whole.
// Throws OutputClosed when the reader of standard output went away.
bool WriteResultsFile(OutputFormat format, const std::vector<std::string>& addresses,
                      OutputFile& output, FailureReporter& reporter);

}  // namespace corvina::cli
