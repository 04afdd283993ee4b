// corvina-extract in pipelines: NUL-separated lists, standard input as a
// file, the quiet run and the summary.
#include <gtest/gtest.h>

#include <filesystem>

#include "file_contents.h"
#include "run_program.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using namespace std::string_literals;
using testing::ProgramOptions;
using testing::ReadFile;
using testing::RunProgram;
using testing::TempFolder;

const std::string kProgram = CORVINA_EXTRACT_PATH;

ProgramOptions Piped(const std::string& input) {
    ProgramOptions options;
    options.input = input;
    options.inputThroughPipe = true;
    return options;
}

class Pipeline : public ::testing::Test {
  protected:
    TempFolder folder;
    // Names find -print0 hands over whole and a list of lines would split or trim.
    const std::string one = folder.Write("one.eml", "From: one@example.com\n");
    const std::string two = folder.Write("two\nlines.eml", "To: two@example.org\n");
    const std::string three = folder.Write("three.eml\r", "Cc: three@example.net\n");
    const std::string kAllThree = "one@example.com\ntwo@example.org\nthree@example.net\n";
};

TEST_F(Pipeline, ReadsNulSeparatedListsOfPaths) {
    const std::string list = one + '\0' + two + '\0' + three + '\0';
    const std::string listFile = folder.Write("list0", list);
    struct Case {
        std::vector<std::string> args;
        ProgramOptions options;
    };
    const std::vector<Case> cases = {
        {{"-0", "--files-from", "-"}, Piped(list)},
        {{"--files-from=-", "--null"}, Piped(list)},  // -0 counts wherever it stands
        {{"--null", "--files-from", listFile}, {}},
        {{"-0", "--files-from", "-"}, Piped(list.substr(0, list.size() - 1))},  // no last NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = RunProgram(kProgram, c.args, c.options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, kAllThree);
        EXPECT_EQ(result.err, "");
    }
}

// Without -0, a NUL byte would cut its line short: the run stops before
// scanning anything and says why.
TEST_F(Pipeline, ANulByteInAListOfLinesIsAnError) {
    const std::string list = one + '\0' + two + '\0' + three + '\0';
    const std::string listFile = folder.Write("list0", list);
    const struct {
        std::vector<std::string> args;
        ProgramOptions options;
        std::string listName;
    } cases[] = {
        {{"--files-from", "-"}, Piped(list), "-"},
        {{one, "--files-from", listFile}, {}, listFile},
        {{"--files-from", "-"}, Piped(one + "\n" + two + "\0\n"s), "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = RunProgram(kProgram, c.args, c.options);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("corvina-extract: the list of files '" + c.listName +
                                       "' has a NUL byte on line ",
                                   0),
                  0u)
            << result.err;
        EXPECT_NE(result.err.find("use -0"), std::string::npos) << result.err;
    }
}

// Standard input is read as a file: "-" names it, and a run given no path
// reads it when it is not a terminal, a pipe or a file alike. It goes
// through the same reading as files, so an address across the boundary of
// two 32,767-byte chunks is found whole.
TEST_F(Pipeline, ReadsStandardInputAsAFile) {
    std::string data(32760, ' ');
    data += "across@boundary.example.com ";
    data += std::string(40000, 'x') + " last@example.org";
    const std::string file = folder.Write("big.eml", data);
    const auto fromFile = RunProgram(kProgram, {file});
    ASSERT_EQ(fromFile.out, "across@boundary.example.com\nlast@example.org\n");

    ProgramOptions redirected;
    redirected.input = data;  // a regular file, as "< big.eml" gives it
    const struct {
        std::vector<std::string> args;
        ProgramOptions options;
        std::string out;
    } cases[] = {
        {{}, Piped(data), fromFile.out},
        {{"-"}, Piped(data), fromFile.out},
        {{}, redirected, fromFile.out},
        {{"--", "-"}, redirected, fromFile.out},
        {{one, "-", three}, Piped("two@example.org"), kAllThree},
        {{"-", "-"}, Piped("two@example.org"), "two@example.org\n"},  // read to its end once
        {{}, Piped(""), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = RunProgram(kProgram, c.args, c.options);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.exitCode, c.out.empty() ? 1 : 0) << result.err;
        EXPECT_EQ(result.err, "");
    }

    // -o with no path now scans what is piped in, instead of emptying the file.
    const std::string output = folder.Write("out.txt", "old@example.com\n");
    const auto written = RunProgram(kProgram, {"-o", output}, Piped(data));
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(ReadFile(output), fromFile.out);
}

TEST_F(Pipeline, AFolderAsStandardInputIsNamedAsSuch) {
    // Standard input opened on a folder cannot be read; grep names it the same way.
    const std::string script = "exec \"$0\" - < \"$1\"";
    const auto result =
        RunProgram("sh", {"-c", script, kProgram, folder.root().string()}, ProgramOptions{});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err, "corvina-extract: (standard input): Is a directory\n");
}

// Read together (2>&1), a message stands after the addresses of the files
// before it, as grep's do.
TEST_F(Pipeline, MessagesKeepTheirPlaceAmongTheAddresses) {
    const std::string missing = folder.Path("missing.eml");
    const auto result =
        RunProgram("sh", {"-c", "exec \"$0\" \"$@\" 2>&1", kProgram, one, missing, three});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "one@example.com\ncorvina-extract: " + missing +
                              ": No such file or directory\nthree@example.net\n");
}

TEST_F(Pipeline, ExtensionWithOrWithoutDotAndStar) {
    TempFolder tree;
    tree.Write("a.eml", "a@example.org");
    tree.Write("b.txt", "b@example.org");
    tree.Write("sub/c.EML", "c@example.org");
    for (const std::string ext : {"eml", ".eml", "*.eml"}) {
        const auto result = RunProgram(kProgram, {"--ext", ext, tree.root().string()});
        EXPECT_EQ(result.exitCode, 0) << ext;
        EXPECT_EQ(result.out, "a@example.org\nc@example.org\n") << ext;
    }
}

// -q prints nothing but errors. Without an output file it answers only
// whether there is an address: it stops at the first (a later unreadable
// file is never opened) and says 0 even after an error, as grep -q does.
TEST_F(Pipeline, QuietRunsAnswerWithTheExitStatus) {
    const std::string none = folder.Write("none.eml", "no address\n");
    const std::string missing = folder.Path("missing.eml");
    const std::string output = folder.Path("out.txt");
    const std::string missingMessage =
        "corvina-extract: " + missing + ": No such file or directory\n";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"-q", one, missing}, 0, ""},
        {{"--quiet", missing, one}, 0, missingMessage},
        {{"-q", none}, 1, ""},
        {{"-q", none, missing}, 2, missingMessage},
        {{"-q", "-o", output, one, missing}, 2, missingMessage},  // the file is the whole run
        {{"-q", "-o", output, one, two}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = RunProgram(kProgram, c.args);
        EXPECT_EQ(result.exitCode, c.status);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(ReadFile(output), "one@example.com\ntwo@example.org\n");
}

TEST_F(Pipeline, StatsSummariseTheRunOnStandardError) {
    const std::string missing = folder.Path("missing.eml");
    const auto bytes = std::filesystem::file_size(one) + std::filesystem::file_size(two) +
                       std::filesystem::file_size(three);
    const auto result = RunProgram(kProgram, {"--stats", one, missing, two, three, one});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, kAllThree);  // the output is unchanged
    const std::string expected = "corvina-extract: " + missing +
                                 ": No such file or directory\n"
                                 "4 files read\n"
                                 "1 file could not be read\n" +
                                 std::to_string(bytes + std::filesystem::file_size(one)) +
                                 " bytes (0.0 MiB)\n"
                                 "3 distinct addresses\n";
    EXPECT_EQ(result.err.substr(0, expected.size()), expected);
    EXPECT_NE(result.err.find(" seconds"), std::string::npos) << result.err;

    // With -q the summary still comes, and every file is read for it.
    const auto quiet = RunProgram(kProgram, {"-q", "--stats", one, missing});
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "");
    EXPECT_NE(quiet.err.find("1 file read\n1 file could not be read\n"), std::string::npos)
        << quiet.err;
}

}  // namespace
}  // namespace corvina
