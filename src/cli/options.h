// The command line of corvina-extract.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace corvina::cli {

// How the addresses are written: one a line (LF, as found), or as the
// window's two results files (comma-delimited or spaced text).
enum class OutputFormat { kLines, kComma, kSpaced };

struct Options {
    std::vector<std::string> inputs;  // in the order given
    std::string outputPath;           // empty: standard output
    OutputFormat format = OutputFormat::kLines;
    std::string folderExtension;  // empty: every file of a folder
    bool showHelp = false;
    bool showVersion = false;
};

// A command line that cannot be carried out as written; exit status 2.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads argv; "--files-from" lists are read here, at their place among the paths.
Options ParseCommandLine(int argc, const char* const* argv);

extern const char* const kUsage;

}  // namespace corvina::cli
