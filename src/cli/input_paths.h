// Turns the paths given to corvina-extract into the files to scan: a folder
// becomes the files found in it and below it, in the window's scan order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace corvina::cli {

// Receives "path: reason" for each folder problem met on the way; the walk goes on.
using ProblemReport = std::function<void(const std::string&)>;

// Files stay as given. A folder is walked with the rules of a dropped folder
// (every file), or with the rules of adding all files of one extension when
// extension is not empty. A folder that cannot be listed, the named one or
// one below it, is reported and its files are left out.
std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs,
                                      const std::string& extension, const ProblemReport& report);

}  // namespace corvina::cli
