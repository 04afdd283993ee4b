// The command line read in-process: options, lists, the progress line's
// rules and the summary.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/path_lists.h"
#include "cli/progress_line.h"
#include "cli/run_stats.h"
#include "temp_folder.h"

namespace corvina::cli {
namespace {

// Prepends the program name as argv[0] and ends argv with a null pointer, as main receives it; the
// pointers point into args, which stays unchanged until ParseCommandLine returns, and argc leaves
// the null out.
Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "corvina-extract");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// The options as one line, so a table can say what each command line gives.
std::string Summary(const Options& o) {
    // Lists the inputs in order with their kind, then each set option in a fixed order whatever
    // the command line's order; the default lines format and threads 0 add nothing, so {"-q0",
    // "a"} gives "path:a null quiet".
    std::ostringstream text;
    for (const InputArgument& input : o.inputs)
        text << (input.kind == InputArgument::Kind::kList ? "list:" : "path:") << input.text << " ";
    if (!o.outputPath.empty()) text << "out:" << o.outputPath << " ";
    if (o.format == OutputFormat::kComma) text << "comma ";
    if (o.format == OutputFormat::kSpaced) text << "spaced ";
    if (o.format == OutputFormat::kCsv) text << "csv ";
    if (o.format == OutputFormat::kJsonl) text << "jsonl ";
    if (o.clean) text << "clean ";
    if (!o.folderExtension.empty()) text << "ext:" << o.folderExtension << " ";
    if (o.nullSeparatedLists) text << "null ";
    if (o.quiet) text << "quiet ";
    if (!o.progress) text << "no-progress ";
    if (o.stats) text << "stats ";
    if (o.threads != 0) text << "threads:" << o.threads << " ";
    if (o.showHelp) text << "help ";
    if (o.showVersion) text << "version ";
    std::string summary = text.str();
    // Drops the trailing space; an empty summary stays empty.
    if (!summary.empty()) summary.pop_back();
    return summary;
}

// --ext loses any leading "*." ("*.eml" gives ext:eml), and a repeated option keeps its last
// value: --format comma then lines prints nothing, and -qj8 --threads=3 gives threads:3.
TEST(ParseCommandLine, ReadsOptionsAsGnuProgramsDo) {
    const struct {
        std::vector<std::string> args;
        std::string options;
    } cases[] = {
        {{}, ""},
        {{"a.eml", "b.eml"}, "path:a.eml path:b.eml"},
        // Bundled short options, a value attached to the last one or not.
        {{"-q0", "a"}, "path:a null quiet"},
        {{"-0qoout.txt", "a"}, "path:a out:out.txt null quiet"},
        {{"-qo", "out.txt", "a"}, "path:a out:out.txt quiet"},
        // Values attached, after '=', or in the next argument.
        {{"-o/tmp/out.txt", "a"}, "path:a out:/tmp/out.txt"},
        {{"--output=out", "--format=comma", "--ext=.eml", "--files-from=list"},
         "list:list out:out comma ext:eml"},
        {{"--output", "out", "--format", "spaced", "--ext", "*.eml", "--files-from", "-"},
         "list:- out:out spaced ext:eml"},
        {{"-o", "-q", "a"}, "path:a out:-q"},  // a value may start with '-'
        // Unambiguous abbreviations of long options.
        {{"--form", "comma", "--fi", "l", "--no-p", "--st", "--nu"},
         "list:l comma null no-progress stats"},
        // Paths and lists keep their order; options may follow paths.
        {{"a", "--files-from", "l1", "b", "--files-from=-", "c", "-q"},
         "path:a list:l1 path:b list:- path:c quiet"},
        // "-" is a path; after "--" everything is.
        {{"-"}, "path:-"},
        {{"a", "--", "-q", "--stats", "-", "--"}, "path:a path:-q path:--stats path:- path:--"},
        // Repeated options: the last value counts; every list is kept.
        {{"-o", "x", "--output=y", "a"}, "path:a out:y"},
        {{"--format", "comma", "--format", "lines", "a"}, "path:a"},
        {{"--ext", "eml", "--ext", "*.txt", "a"}, "path:a ext:txt"},
        {{"-qq", "--quiet", "-00", "a"}, "path:a null quiet"},
        {{"--files-from", "l", "--files-from", "l"}, "list:l list:l"},
        {{"-h"}, "help"},
        {{"--help"}, "help"},
        {{"-V"}, "version"},
        {{"--version"}, "version"},
        {{"--no-progress", "--stats", "a"}, "path:a no-progress stats"},
        {{"--format=csv", "--clean", "a"}, "path:a csv clean"},
        {{"--clean", "--format", "jsonl", "--cl", "a"}, "path:a jsonl clean"},
        {{"-j", "1", "a"}, "path:a threads:1"},
        {{"-qj8", "--threads=3", "a"}, "path:a quiet threads:3"},
        {{"--thr", "1024", "a"}, "path:a threads:1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // A UsageError becomes a failure carrying its message, and the loop goes on to the next
        // case.
        try {
            EXPECT_EQ(Summary(Parse(c.args)), c.options);
        } catch (const UsageError& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

// Every refusal is a UsageError worded as GNU programs word them, including out-of-range or
// non-numeric thread counts, an empty output name and an --ext that leaves nothing after "*.".
TEST(ParseCommandLine, RefusesWhatDoesNotFitInGnuWords) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--bogus", "a"}, "unrecognized option '--bogus'"},
        {{"a", "--bogus=1"}, "unrecognized option '--bogus=1'"},
        {{"-x"}, "invalid option -- 'x'"},
        {{"-q0x", "a"}, "invalid option -- 'x'"},
        {{"-k", "2"}, "invalid option -- 'k'"},
        {{"-j"}, "option requires an argument -- 'j'"},
        {{"-j", "0", "a"},
         "invalid argument '0' for '--threads' (a number of threads from 1 to 1024)"},
        {{"--threads=many"},
         "invalid argument 'many' for '--threads' (a number of threads from 1 to 1024)"},
        {{"-j", "-2"},
         "invalid argument '-2' for '--threads' (a number of threads from 1 to 1024)"},
        {{"-j", "1025"},
         "invalid argument '1025' for '--threads' (a number of threads from 1 to 1024)"},
        {{"-j", "99999999999999999999"},
         "invalid argument '99999999999999999999' for '--threads' (a number of threads from 1 to "
         "1024)"},
        {{"-o"}, "option requires an argument -- 'o'"},
        {{"a", "-qo"}, "option requires an argument -- 'o'"},
        {{"a", "--output"}, "option '--output' requires an argument"},
        {{"-o", "", "a"}, "'--output' needs a file name"},
        {{"--output=", "a"}, "'--output' needs a file name"},
        {{"--files-from"}, "option '--files-from' requires an argument"},
        {{"--form"}, "option '--format' requires an argument"},
        {{"--null=yes"}, "option '--null' doesn't allow an argument"},
        {{"--stats=1", "a"}, "option '--stats' doesn't allow an argument"},
        {{"--f", "x"}, "option '--f' is ambiguous; possibilities: '--format' '--files-from'"},
        {{"--n"}, "option '--n' is ambiguous; possibilities: '--null' '--no-progress'"},
        {{"--format", "CSV", "a"},
         "invalid argument 'CSV' for '--format' (lines, comma, spaced, csv or jsonl)"},
        {{"--format="}, "invalid argument '' for '--format' (lines, comma, spaced, csv or jsonl)"},
        {{"--clean=yes"}, "option '--clean' doesn't allow an argument"},
        {{"--ext", "*.", "a"},
         "invalid argument '*.' for '--ext' (an extension, such as eml, .eml or *.eml)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        try {
            const Options options = Parse(c.args);
            // Parse returning at all is the failure, reported with what it read.
            ADD_FAILURE() << "accepted as: " << Summary(options);
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), c.message);
            // These errors carry their full message, unlike the no-input case below, which asks
            // for the usage line only.
            EXPECT_FALSE(error.usageLineOnly());
        }
    }
}

// A leading "*" and then a "." are dropped and the letter case is kept, so "*.tar.gz" gives
// "tar.gz"; a text that leaves nothing, such as "*.", is refused.
TEST(ExtensionNamed, TakesTheExtensionWithOrWithoutItsDotAndStar) {
    for (const std::string text : {"eml", ".eml", "*.eml"}) EXPECT_EQ(ExtensionNamed(text), "eml");
    EXPECT_EQ(ExtensionNamed("EML"), "EML");  // folders match it in any letter case
    EXPECT_EQ(ExtensionNamed("*.tar.gz"), "tar.gz");
    EXPECT_EQ(ExtensionNamed("*eml"), "eml");
    for (const std::string text : {"", ".", "*", "*."})
        EXPECT_THROW(ExtensionNamed(text), UsageError) << text;
}

// Line mode drops empty lines and a carriage return before the newline, and keeps a last name that
// has no line end. NUL mode keeps each name's bytes, newlines and carriage returns included, drops
// only empty names as in a\0\0b, and keeps an unterminated name.
TEST(PathsInList, SplitsLinesOrNulSeparatedPaths) {
    using namespace std::string_literals;
    const struct {
        std::string text;
        bool nullSeparated;
        std::vector<std::string> paths;
    } cases[] = {
        {"a.eml\nb.eml\n", false, {"a.eml", "b.eml"}},
        {"a.eml\r\n\n\nb c.eml", false, {"a.eml", "b c.eml"}},
        {"", false, {}},
        // NUL-separated: the bytes of each name as they are, a line end among them.
        {"a.eml\0new\nline.eml\0cr\r\0"s, true, {"a.eml", "new\nline.eml", "cr\r"}},
        {"a\0\0b"s, true, {"a", "b"}},
        {"one name\n"s, true, {"one name\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathsInList(c.text, c.nullSeparated, "list"), c.paths)
            << ::testing::PrintToString(c.text);
}

TEST(PathsInList, ANulByteInAListOfLinesIsAnError) {
    using namespace std::string_literals;
    try {
        PathsInList("first.eml\nsecond.eml\0third.eml\0"s, false, "files.txt");
        ADD_FAILURE() << "the list was cut at the NUL byte";
    } catch (const UsageError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "the list of files 'files.txt' has a NUL byte on line 2; for a list of "
                  "NUL-separated paths (find -print0) use -0");
    }
}

// With no inputs, "-" is scanned when the second argument is false; when it is true, which the
// failure message below calls a terminal, a UsageError asks for the usage line alone.
TEST(PathsToScan, StandardInputStandsInWhenNothingIsNamed) {
    Options none;
    EXPECT_EQ(PathsToScan(none, false), std::vector<std::string>{"-"});
    try {
        PathsToScan(none, true);
        ADD_FAILURE() << "a terminal was taken as the data";
    } catch (const UsageError& error) {
        EXPECT_TRUE(error.usageLineOnly());
    }

    // A list names the paths, even when it names none: standard input is
    // not scanned in their place.
    testing::TempFolder folder;
    Options emptyList;
    emptyList.inputs = {{InputArgument::Kind::kList, folder.Write("empty.txt", "")}};
    EXPECT_EQ(PathsToScan(emptyList, false), std::vector<std::string>{});

    Options mixed;
    mixed.nullSeparatedLists = true;
    // Lists are expanded where they stand, between the paths a and "-"; the length 4 keeps the NUL
    // bytes, at which a plain literal would cut the text.
    mixed.inputs = {{InputArgument::Kind::kPath, "a"},
                    {InputArgument::Kind::kList, folder.Write("list", std::string("b\0c\0", 4))},
                    {InputArgument::Kind::kPath, "-"}};
    EXPECT_EQ(PathsToScan(mixed, true), (std::vector<std::string>{"a", "b", "c", "-"}));
}

// Terminals gives, in order, whether standard error is a terminal, whether standard output shares
// it, and whether it takes escape sequences. Drawing needs progress wanted and standard error a
// terminal, and sharing that terminal matters only when the addresses go to standard output.
// Escapes are used where the terminal takes them, plain text otherwise.
TEST(ChooseProgressStyle, DrawsOnlyWhereItCannotMixWithTheAddresses) {
    const struct {
        bool wanted, toStandardOutput;
        Terminals terminals;
        ProgressStyle style;
    } cases[] = {
        {true, true, {false, false, true}, ProgressStyle::kNone},  // standard error is no terminal
        {true, true, {true, true, true}, ProgressStyle::kNone},    // the addresses' terminal
        {true, false, {true, true, true}, ProgressStyle::kEscapes},  // addresses go to a file
        {true, true, {true, false, true}, ProgressStyle::kEscapes},  // addresses go elsewhere
        {true, true, {true, false, false}, ProgressStyle::kPlain},   // TERM dumb or unset
        {false, false, {true, false, true}, ProgressStyle::kNone},   // -q or --no-progress
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseProgressStyle(c.wanted, c.toStandardOutput, c.terminals), c.style)
            << c.wanted << c.toStandardOutput << c.terminals.errorIsTerminal
            << c.terminals.outputSharesTerminal << c.terminals.takesEscapeSequences;
}

// Each count picks singular or plural, zero taking the plural, and bytes show in MiB to one
// decimal, 3145728 being 3 × 1048576. The rate is bytes over seconds, 3 MiB / 1.5 s = 2.0 MiB/s,
// and it is left off when seconds is 0, as in the second report.
TEST(StatsReport, OneFactALine) {
    RunStats stats;
    stats.filesRead = 3;
    stats.filesUnreadable = 1;
    stats.bytes = 3 * 1024 * 1024;
    stats.addresses = 42;
    stats.seconds = 1.5;
    EXPECT_EQ(StatsReport(stats),
              "3 files read\n1 file could not be read\n3145728 bytes (3.0 MiB)\n"
              "42 distinct addresses\n1.500 seconds, 2.0 MiB/s\n");
    RunStats one;
    one.filesRead = 1;
    one.bytes = 1;
    one.addresses = 1;
    EXPECT_EQ(StatsReport(one),
              "1 file read\n0 files could not be read\n1 byte (0.0 MiB)\n"
              "1 distinct address\n0.000 seconds\n");
}

}  // namespace
}  // namespace corvina::cli
