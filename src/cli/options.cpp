#include "options.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/read_to_end.h"

namespace corvina::cli {

const char* const kUsage =
    "Usage: corvina-extract [-o FILE] [--format FORMAT] [--ext EXT] [--files-from FILE|-] PATH...\n"
    "Prints every distinct e-mail address found in the files, one per line,\n"
    "in order of first occurrence (letter case ignored, first spelling kept).\n"
    "A folder stands for the files in it and in every folder below it.\n"
    "\n"
    "  -o, --output FILE    write the addresses to FILE instead of standard output;\n"
    "                       FILE is replaced only when the run completes, and is\n"
    "                       left as it was if the output cannot be written or the\n"
    "                       run is interrupted\n"
    "      --format FORMAT  lines (the default): one address a line;\n"
    "                       comma: the window's comma-delimited results file;\n"
    "                       spaced: the window's spaced text results file\n"
    "                       (both in Windows-1252 with CR LF line ends)\n"
    "      --ext EXT        take only the files named *.EXT from folders (for\n"
    "                       example --ext eml), as \"Add All EML File(s) In Folder\"\n"
    "      --files-from F   also read the paths to scan from F, one per line\n"
    "                       (\"-\" reads them from standard input)\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when an address was written and nothing went wrong,\n"
    "1 when no address was found and nothing went wrong, 2 when something went\n"
    "wrong (a usage error, an input or folder that could not be read, output\n"
    "that could not be written), whatever was found. Unreadable inputs are\n"
    "named on standard error and the others still give their addresses.\n";

namespace {

void AppendListedPaths(std::string_view text, std::vector<std::string>& inputs) {
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) inputs.emplace_back(line);
    }
}

// The whole list; a folder, or a read that fails part way, is an error rather
// than a shorter list.
void AppendPathsFrom(const std::string& listPath, std::vector<std::string>& inputs) {
    std::string text;
    try {
        text = listPath == "-" ? ReadStandardInputToEnd() : ReadFileToEnd(listPath);
    } catch (const ReadToEndError& error) {
        throw UsageError("cannot read the list of files '" + listPath + "': " + error.what());
    }
    AppendListedPaths(text, inputs);
}

OutputFormat FormatNamed(std::string_view name) {
    if (name == "lines") return OutputFormat::kLines;
    if (name == "comma") return OutputFormat::kComma;
    if (name == "spaced") return OutputFormat::kSpaced;
    throw UsageError("unknown format '" + std::string(name) + "' (lines, comma or spaced)");
}

}  // namespace

Options ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    bool onlyPaths = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto valueOf = [&](std::string_view name) -> std::string {
            if (i + 1 >= argc) throw UsageError("option '" + std::string(name) + "' needs a value");
            return argv[++i];
        };
        if (onlyPaths || arg.empty() || arg[0] != '-' || arg == "-") {
            options.inputs.emplace_back(arg);
        } else if (arg == "--") {
            onlyPaths = true;
        } else if (arg == "-h" || arg == "--help") {
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else if (arg == "-o" || arg == "--output") {
            options.outputPath = valueOf(arg);
        } else if (arg.starts_with("--output=")) {
            options.outputPath = arg.substr(std::strlen("--output="));
        } else if (arg == "--ext") {
            options.folderExtension = valueOf(arg);
        } else if (arg.starts_with("--ext=")) {
            options.folderExtension = arg.substr(std::strlen("--ext="));
        } else if (arg == "--format") {
            options.format = FormatNamed(valueOf(arg));
        } else if (arg.starts_with("--format=")) {
            options.format = FormatNamed(arg.substr(std::strlen("--format=")));
        } else if (arg == "--files-from") {
            AppendPathsFrom(valueOf(arg), options.inputs);
        } else if (arg.starts_with("--files-from=")) {
            AppendPathsFrom(std::string(arg.substr(std::strlen("--files-from="))), options.inputs);
        } else {
            throw UsageError("unknown option '" + std::string(arg) + "'");
        }
    }
    if (options.outputPath.empty() && !options.showHelp && !options.showVersion &&
        options.inputs.empty()) {
        throw UsageError("no input files");
    }
    return options;
}

}  // namespace corvina::cli
