#include "options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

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

[[noreturn]] void ListUnreadable(const std::string& listPath, int error) {
    throw UsageError("cannot read the list of files '" + listPath + "': " + std::strerror(error));
}

// The whole list; a folder, or a read that fails part way, is an error rather
// than a shorter list.
std::string ReadList(int fd, const std::string& listPath) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) ListUnreadable(listPath, errno);
    if (S_ISDIR(info.st_mode)) ListUnreadable(listPath, EISDIR);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ListUnreadable(listPath, errno);
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

void AppendPathsFrom(const std::string& listPath, std::vector<std::string>& inputs) {
    if (listPath == "-") {
        AppendListedPaths(ReadList(STDIN_FILENO, "-"), inputs);
        return;
    }
    const int fd = ::open(listPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ListUnreadable(listPath, errno);
    std::string text;
    try {
        text = ReadList(fd, listPath);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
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
