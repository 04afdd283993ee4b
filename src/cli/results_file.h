// The window's results files from the command line, through the same writers.
#pragma once

#include <string>
#include <vector>

#include "options.h"
#include "output_file.h"

namespace corvina::cli {

// Writes the addresses as the comma-delimited or spaced text results file the
// window saves (every row, as if all were checked) and closes the output.
// Throws OutputClosed when the reader of standard output went away, and
// std::runtime_error when the output cannot be written.
void WriteResultsFile(OutputFormat format, const std::vector<std::string>& addresses,
                      OutputFile& output);

}  // namespace corvina::cli
