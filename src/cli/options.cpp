/*
 * Parses corvina-extract's command line. A generic splitter turns argv into items tagged by the
 * option table; each item's value is checked and stored in Options, and the finished options are
 * then checked for combinations that cannot work together. Bad values and bad combinations throw
 * UsageError, whose message main prints with a hint to use --help. The usage texts also live here,
 * for main to print.
 */
#include "options.h"

#include <string_view>

#include "platform/command_line.h"

namespace corvina::cli {

// Printed alone, before the help hint, for usage errors that carry only the usage line.
const char* const kUsageLine = "Usage: corvina-extract [OPTION]... [PATH]...\n";

// The text describes behaviour enforced elsewhere, such as the thread range checked by
// ThreadsNamed and the clashes refused by CheckCombinations, so a change to either should be
// reflected here.
const char* const kUsage =
    "Usage: corvina-extract [OPTION]... [PATH]...\n"
    "Prints every distinct e-mail address found in the files, one per line,\n"
    "in order of first occurrence (letter case ignored, first spelling kept).\n"
    "A folder stands for the files in it and in every folder below it; \"-\"\n"
    "stands for standard input. With no PATH (and no --files-from), standard\n"
    "input is scanned when it is not a terminal.\n"
    "\n"
    "  -o, --output=FILE      write the addresses to FILE instead of standard\n"
    "                         output; FILE is replaced only when the run\n"
    "                         completes, and is left as it was if the output\n"
    "                         cannot be written or the run is interrupted\n"
    "      --format=FORMAT    lines (the default): one address a line;\n"
    "                         comma: the window's comma-delimited results file;\n"
    "                         spaced: the window's spaced text results file\n"
    "                         (both in Windows-1252 with CR LF line ends);\n"
    "                         csv: a table with the header row\n"
    "                         address,count,first_file,first_offset,seen_in\n"
    "                         (RFC 4180 quoting, UTF-8, LF line ends);\n"
    "                         jsonl: one JSON object a line with those fields.\n"
    "                         count: how often the address occurred; first_file\n"
    "                         and first_offset: the input and byte offset where\n"
    "                         it first occurred (\"-\" for standard input);\n"
    "                         seen_in: identifier, header and/or body, joined\n"
    "                         by '+'. Bytes of file names that are not UTF-8\n"
    "                         are written as U+FFFD\n"
    "      --clean            leave out addresses seen only in message\n"
    "                         identifier fields (Message-ID, References,\n"
    "                         In-Reply-To, Content-ID, ...) and addresses whose\n"
    "                         domain does not end in a public suffix (such as\n"
    "                         logo@2x.png); works with every --format\n"
    "      --decode           also read what the raw bytes hide: files that\n"
    "                         start like a message or an mbox are parsed part\n"
    "                         by part (nested messages too), base64,\n"
    "                         quoted-printable and uuencoded bodies decoded,\n"
    "                         text converted from its charset, encoded words\n"
    "                         in header fields decoded; and text stored as\n"
    "                         UTF-16 is read in every file. Each file's\n"
    "                         decoded addresses follow its raw ones. Pictures,\n"
    "                         sound and film are not decoded, and files over\n"
    "                         64 MiB are scanned raw only (decoding holds a\n"
    "                         file in memory); works with every --format\n"
    "      --ext=EXT          take only the files named *.EXT from folders (eml,\n"
    "                         .eml and *.eml alike), as \"Add All EML File(s)\n"
    "                         In Folder\" does\n"
    "      --files-from=LIST  also scan the paths listed in the file LIST, one\n"
    "                         a line (\"-\" reads the list from standard input)\n"
    "  -0, --null             the --files-from lists end each path with a NUL\n"
    "                         byte, as find -print0 writes them\n"
    "  -q, --quiet            print nothing but error messages (an output file\n"
    "                         given with -o is still written); without -o and\n"
    "                         --stats, stop at the first address found\n"
    "      --no-progress      show no progress line on a terminal\n"
    "      --stats            at the end, print a summary on standard error:\n"
    "                         files read, files that could not be read, bytes,\n"
    "                         distinct addresses, time and throughput\n"
    "  -j, --threads=NUM      read, scan and (--decode) decode files, and scan\n"
    "                         parts of large files, on NUM threads (default:\n"
    "                         one per processor core);\n"
    "                         the output is the same for every NUM, and -j 1\n"
    "                         reads one file after the other on one thread\n"
    "      --list-files       print the files that would be scanned, one a line\n"
    "                         (with -0, each ended by a NUL byte), and exit\n"
    "\n"
    "Many machines: each runs a shard of the ordered list of files, one run\n"
    "merges the shards into exactly the output of one run over the whole list.\n"
    "      --shard-out=FILE   write a shard file instead of the addresses: every\n"
    "                         distinct address with its first spelling and\n"
    "                         position, count and where it was seen, and the\n"
    "                         inputs that could not be read (\"-\": standard\n"
    "                         output); FILE is replaced as with --output\n"
    "      --shard-base=N     the shard's first file is the file at index N\n"
    "                         (counting from 0) of the whole list (default 0)\n"
    "      --merge            the PATHs (and --files-from lists) are shard files:\n"
    "                         merge them, in any order, and write the addresses\n"
    "                         in any --format, with --clean as asked; a shard\n"
    "                         that is damaged, truncated or overlaps another,\n"
    "                         or inputs before a shard's first that no shard\n"
    "                         holds, are named and nothing is written\n"
    "  -h, --help             show this help and exit\n"
    "  -V, --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when an address was found and nothing went wrong,\n"
    "1 when no address was found and nothing went wrong, 2 when something went\n"
    "wrong (a usage error, an input or folder that could not be read, output\n"
    "that could not be written, a shard refused), whatever was found; with -q\n"
    "and no -o, 0 as soon as an address is found, as grep -q gives it.\n"
    "Unreadable inputs are named on standard error and the others still give\n"
    "their addresses. A merge names them again and gives the status one run\n"
    "over all the inputs would have given.\n";

namespace {

// kOperand, the id the splitter gives plain paths, comes from the command-line header rather than
// this enum.
enum OptionId {
    kOutput,
    kFormat,
    kClean,
    kDecode,
    kExt,
    kListFilesFrom,
    kNull,
    kQuiet,
    kNoProgress,
    kStats,
    kThreads,
    kHelp,
    kVersion,
    kShardOut,
    kShardBase,
    kMerge,
    kListFiles,
};

// Each entry gives the long name, the short letter ('\0' for none), whether the option takes a
// value, and its id. An option added here also needs a case in ParseCommandLine and a line in
// kUsage.
constexpr OptionSpec kOptions[] = {
    {"output", 'o', true, kOutput},
    {"format", '\0', true, kFormat},
    {"clean", '\0', false, kClean},
    {"decode", '\0', false, kDecode},
    {"ext", '\0', true, kExt},
    {"files-from", '\0', true, kListFilesFrom},
    {"null", '0', false, kNull},
    {"quiet", 'q', false, kQuiet},
    {"no-progress", '\0', false, kNoProgress},
    {"stats", '\0', false, kStats},
    {"threads", 'j', true, kThreads},
    {"help", 'h', false, kHelp},
    {"version", 'V', false, kVersion},
    {"shard-out", '\0', true, kShardOut},
    {"shard-base", '\0', true, kShardBase},
    {"merge", '\0', false, kMerge},
    {"list-files", '\0', false, kListFiles},
};

// Matches the value exactly, letter case included, so "CSV" is refused.
OutputFormat FormatNamed(const std::string& name) {
    if (name == "lines") return OutputFormat::kLines;
    if (name == "comma") return OutputFormat::kComma;
    if (name == "spaced") return OutputFormat::kSpaced;
    if (name == "csv") return OutputFormat::kCsv;
    if (name == "jsonl") return OutputFormat::kJsonl;
    throw UsageError("invalid argument '" + name +
                     "' for '--format' (lines, comma, spaced, csv or jsonl)");
}

// Reads --shard-base as plain decimal: no sign, no spaces, no empty text.
std::size_t ShardBaseNamed(const std::string& text) {
    std::size_t base = 0;
    // Eighteen digits stay below 10^18, which a 64-bit size_t holds, so the loop needs no overflow
    // check at each step; a 19-digit value is refused even where it would fit.
    bool valid = !text.empty() && text.size() <= 18;  // far below the size's limit
    for (char c : text) {
        // Digits keep being added after a bad character; unsigned arithmetic keeps that defined,
        // and the result is discarded because valid is false. Example: "12" gives 0*10+1 = 1, then
        // 1*10+2 = 12.
        valid = valid && c >= '0' && c <= '9';
        base = base * 10 + static_cast<std::size_t>(c - '0');
    }
    if (!valid)
        throw UsageError("invalid argument '" + text +
                         "' for '--shard-base' (the number of inputs before this shard's first)");
    return base;
}

// Options that cannot work together are refused rather than one of them
// silently ignored.
void CheckCombinations(const Options& options, bool formatGiven, bool shardBaseGiven) {
    const bool shardOut = !options.shardOutput.empty();
    // A lone --shard-base is refused, since only a shard run uses it.
    if (shardBaseGiven && !shardOut) throw UsageError("'--shard-base' needs '--shard-out'");
    // Each bool adds as 0 or 1, so the sum counts how many of the three modes were asked for; two
    // or more is refused.
    if (shardOut + options.merge + options.listFiles > 1)
        throw UsageError("'--shard-out', '--merge' and '--list-files' cannot be combined");
    // A shard names its own output and has one fixed format, so -o, --format and --clean are
    // refused beside it.
    if (shardOut) {
        if (!options.outputPath.empty())
            throw UsageError("'--shard-out' names the output; '--output' cannot go with it");
        // formatGiven is tracked separately because an explicit --format=lines equals the default
        // value and could not otherwise be told apart.
        if (formatGiven || options.clean)
            throw UsageError(
                "a shard file has one format; '--format' and '--clean' apply to '--merge'");
    }
    // A merge's paths are shard files, not folders to walk, so --ext has nothing to act on.
    if (options.merge && !options.folderExtension.empty())
        throw UsageError("'--ext' does not apply to '--merge', whose paths are shard files");
}

// A positive count of threads, in decimal, at most a bound no machine reaches.
unsigned ThreadsNamed(const std::string& text) {
    // The help text and the error message both state this bound of 1024.
    constexpr unsigned kMostThreads = 1024;
    unsigned threads = 0;
    bool valid = !text.empty();
    for (char c : text) {
        // Checking the bound before each digit stops the loop long before unsigned overflow: the
        // largest value reached is 1024*10+9 = 10249. Example: "99999" reaches 9999, and the next
        // digit fails the check.
        if (c < '0' || c > '9' || threads > kMostThreads) {
            valid = false;
            break;
        }
        threads = threads * 10 + static_cast<unsigned>(c - '0');
    }
    // ThreadsNamed never returns 0, the value that ThreadsToUse turns into one thread per core;
    // "2000" passes the loop and is refused here.
    if (!valid || threads == 0 || threads > kMostThreads)
        throw UsageError("invalid argument '" + text +
                         "' for '--threads' (a number of threads from 1 to 1024)");
    return threads;
}

}  // namespace

// Strips one leading '*' and then one leading '.', in that order only, so "*.eml", ".eml" and
// "eml" all give "eml", while "..eml" keeps ".eml". "*", "." and "*." leave nothing and are
// refused.
std::string ExtensionNamed(const std::string& text) {
    std::string_view name = text;
    if (name.starts_with('*')) name.remove_prefix(1);
    if (name.starts_with('.')) name.remove_prefix(1);
    if (name.empty())
        throw UsageError("invalid argument '" + text +
                         "' for '--ext' (an extension, such as eml, .eml or *.eml)");
    return std::string(name);
}

// Items come in command-line order, so a later value of a repeated option replaces an earlier one,
// while paths and --files-from lists accumulate.
Options ParseCommandLine(int argc, const char* const* argv) {
    std::vector<CommandLineItem> items;
    try {
        // Splitter errors are rethrown as UsageError so main prints them with the help hint, as it
        // does for value errors.
        items = SplitCommandLine(argc, argv, kOptions);
    } catch (const CommandLineError& error) {
        throw UsageError(error.what());
    }
    Options options;
    bool formatGiven = false;
    bool shardBaseGiven = false;
    for (CommandLineItem& item : items) {
        switch (item.id) {
            // Paths and lists go into one vector, so their relative order on the command line is
            // kept.
            case kOperand:
                options.inputs.push_back({InputArgument::Kind::kPath, std::move(item.value)});
                break;
            case kListFilesFrom:
                options.inputs.push_back({InputArgument::Kind::kList, std::move(item.value)});
                break;
            case kOutput:
                // An empty name would mean standard output, where a script
                // with an empty variable meant a file.
                if (item.value.empty()) throw UsageError("'--output' needs a file name");
                options.outputPath = std::move(item.value);
                break;
            case kFormat:
                // An invalid name throws here, before any later option is looked at.
                options.format = FormatNamed(item.value);
                formatGiven = true;
                break;
            case kClean:
                options.clean = true;
                break;
            case kDecode:
                options.decode = true;
                break;
            case kExt:
                // Stored without its '*' or '.', so later code sees only the bare extension.
                options.folderExtension = ExtensionNamed(item.value);
                break;
            case kNull:
                options.nullSeparatedLists = true;
                break;
            case kQuiet:
                options.quiet = true;
                break;
            case kNoProgress:
                options.progress = false;
                break;
            case kStats:
                options.stats = true;
                break;
            case kThreads:
                // Any -j value is checked here; options.threads is left untouched when -j is
                // absent.
                options.threads = ThreadsNamed(item.value);
                break;
            case kHelp:
                options.showHelp = true;
                break;
            case kVersion:
                options.showVersion = true;
                break;
            case kShardOut:
                // An empty value would leave shardOutput empty, which elsewhere means no shard was
                // asked for, so it is refused, as --output refuses an empty name.
                if (item.value.empty()) throw UsageError("'--shard-out' needs a file name");
                options.shardOutput = std::move(item.value);
                break;
            case kShardBase:
                options.shardBase = ShardBaseNamed(item.value);
                // Recorded even for 0, so a lone --shard-base=0 is still refused.
                shardBaseGiven = true;
                break;
            case kMerge:
                options.merge = true;
                break;
            case kListFiles:
                options.listFiles = true;
                break;
        }
    }
    // Help and version skip this check, so -h or -V works beside any clash; main acts on them
    // before the other options.
    if (!options.showHelp && !options.showVersion)
        CheckCombinations(options, formatGiven, shardBaseGiven);
    // Only the combination checks run here; whether the paths exist is learned later, when they
    // are expanded and read.
    return options;
}

}  // namespace corvina::cli
