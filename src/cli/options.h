// The command line of corvina-extract.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvina::cli {

// How the addresses are written: one a line (LF, as found), as the window's
// two results files (comma-delimited or spaced text), or as a table of what
// the run learned about each address (CSV or JSON Lines).
enum class OutputFormat { kLines, kComma, kSpaced, kCsv, kJsonl };

// A path to scan, or a list of paths to scan ("--files-from"), where it
// stood on the command line.
struct InputArgument {
    enum class Kind { kPath, kList };
    Kind kind = Kind::kPath;
    std::string text;  // "-" is standard input, for a path and a list alike

    bool operator==(const InputArgument&) const = default;
};

struct Options {
    std::vector<InputArgument> inputs;  // in the order given
    std::string outputPath;             // empty: standard output
    OutputFormat format = OutputFormat::kLines;
    bool clean = false;           // leave out likely message identifiers and unknown domain endings
    bool decode = false;          // also read what messages hold encoded, and UTF-16 text
    std::string folderExtension;  // without "*." ("eml"); empty: every file of a folder
    bool nullSeparatedLists = false;  // the lists' paths end with NUL bytes, not line ends
    bool quiet = false;               // nothing on the terminal but error messages
    bool progress = true;             // the progress line, where a terminal shows it
    bool stats = false;               // a summary on standard error at the end
    unsigned threads = 0;             // worker threads; 0: one per core, 1: no workers
    bool showHelp = false;
    bool showVersion = false;
    // Many machines: a run that writes a shard file instead of the addresses,
    // its first input's position in the whole list, and a run that merges
    // shard files (its paths are shard files) into the addresses.
    std::string shardOutput;  // empty: no shard; "-": standard output
    std::size_t shardBase = 0;
    bool merge = false;
    bool listFiles = false;  // print the files a run would scan, not their addresses
};

// A command line that cannot be carried out as written; exit status 2.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
    // The short usage line alone, as for a run that was given nothing to do.
    static UsageError UsageLineOnly() { return UsageError(); }
    bool usageLineOnly() const { return usageLineOnly_; }

  private:
    UsageError() : std::runtime_error("usage"), usageLineOnly_(true) {}
    bool usageLineOnly_ = false;
};

// Reads argv as GNU programs do: later options override earlier ones, every
// "--files-from" list is kept in its place among the paths (and read later).
// Throws UsageError, its message in GNU wording.
Options ParseCommandLine(int argc, const char* const* argv);

// "eml", ".eml" and "*.eml" all name the extension "eml". Throws UsageError
// for a value that names none.
std::string ExtensionNamed(const std::string& text);

extern const char* const kUsageLine;
extern const char* const kUsage;

}  // namespace corvina::cli
