// Turns the paths given to corvina-extract into the files to scan: a folder
// becomes the files found in it and below it, in the window's scan order.
#pragma once

#include <string>
#include <vector>

#include "common/failure_reporter.h"

namespace corvina::cli {

// Files stay as given, and so does "-" (standard input). A folder is walked
// with the rules of a dropped folder (every file), or with the rules of
// adding all files of one extension when extension is not empty. A folder
// that cannot be listed, the named one or one below it, is reported
// ("path: reason") and its files are left out; the walk goes on.
std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs,
                                      const std::string& extension, FailureReporter& reporter);

}  // namespace corvina::cli
