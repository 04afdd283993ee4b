// scripts/corvina-dask on a local Dask cluster of two worker processes
// (loopback only): what it writes is what one corvina-extract run writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "file_contents.h"
#include "run_program.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempFolder;

// Both the plain runs and the Dask runs use this one extractor, except the test that hands the
// runner a wrapper script instead.
const std::string kProgram = CORVINA_EXTRACT_PATH;
const std::string kRunner = CORVINA_DASK_RUNNER;

// Builds python3 <runner> --workers=2 --corvina-extract <program> and appends the test's
// arguments, so RunOnDask({"-o", "out", "inbox"}) ends in -o out inbox.
ProgramResult RunOnDask(const std::vector<std::string>& args,
                        const std::string& program = kProgram) {
    std::vector<std::string> command = {kRunner, "--workers=2", "--corvina-extract", program};
    command.insert(command.end(), args.begin(), args.end());
    return RunProgram("/usr/bin/python3", command);
}

// Each test gets a fresh folder of five small mails under inbox, one in the subfolder old and one
// whose name holds a comma and double quotes.
class DaskRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        // The same addresses recur in other files and letter cases, and a.eml's Message-ID
        // identifier reappears in d's References, so repeats in different files have to be merged
        // the way one run merges them.
        tree.Write("inbox/a.eml",
                   "From: Ann <Ann@Example.org>\r\nMessage-ID: <id.1@example.org>\r\n");
        tree.Write("inbox/b.eml", "To: ann@example.org, bob@example.net\r\n\r\nlogo@2x.png\r\n");
        tree.Write("inbox/old/c.eml", "Bob@Example.NET carl@example.com");
        tree.Write("inbox/d, \"odd\".eml", "References: <id.1@example.org>\r\n\r\ndee@example.com");
        // An address only --decode finds: base64 of "To: eve@example.org".
        tree.Write("inbox/e.eml",
                   "Content-Transfer-Encoding: base64\r\n\r\nVG86IGV2ZUBleGFtcGxlLm9yZw==\r\n");
    }
    TempFolder tree;
};

TEST_F(DaskRunner, TwoLocalWorkersWriteWhatOneRunWrites) {
    // A nonexistent path sits beside the real inputs, so both runs must name it on standard error
    // and end with status 2.
    const std::vector<std::string> inputs = {CORVINA_SAMPLES_DIR, tree.Path("inbox"),
                                             tree.Path("missing.eml")};
    // CSV alone, then --decode, --clean and JSON lines, all of which must reach every shard's
    // extractor run.
    for (const std::vector<std::string>& format :
         {std::vector<std::string>{"--format=csv"}, {"--decode", "--clean", "--format=jsonl"}}) {
        std::vector<std::string> args = format;
        args.insert(args.end(), inputs.begin(), inputs.end());
        const ProgramResult single = RunProgram(kProgram, args);
        // Only the Dask run gets --shards=5, which gives five shards for two workers; the
        // reference ran with the same arguments without it.
        args.insert(args.begin(), "--shards=5");
        const ProgramResult sharded = RunOnDask(args);
        // Keeps the comparisons below from passing on two empty outputs.
        ASSERT_NE(single.out, "");
        // Passed on to the shards' runs, --decode finds what only decoding finds.
        EXPECT_EQ(single.out.find("eve@example.org") != std::string::npos, format[0] == "--decode");
        EXPECT_EQ(sharded.out, single.out);
        EXPECT_EQ(sharded.err, single.err);  // the missing input, named once
        EXPECT_EQ(sharded.exitCode, 2);
        EXPECT_EQ(sharded.exitCode, single.exitCode);
    }
}

TEST_F(DaskRunner, ReadsListsInTheirPlaceAndWritesTheOutputFile) {
    // A NUL-separated list naming b.eml before a.eml, read through -0, sits between two folders,
    // so its paths must be scanned at that place and in the order given.
    const std::string list =
        tree.Write("list", tree.Path("inbox/b.eml") + std::string(1, '\0') +
                               tree.Path("inbox/a.eml") + std::string(1, '\0'));
    const std::string output = tree.Path("out.txt");
    const std::vector<std::string> args = {
        "--ext=eml", tree.Path("inbox/old"), "--files-from", list, "-0", tree.Path("inbox")};
    std::vector<std::string> daskArgs = args;
    // Only the Dask run writes to a file, and that file must equal what the plain run prints; its
    // standard output stays empty.
    daskArgs.insert(daskArgs.begin(), {"-o", output});
    const ProgramResult sharded = RunOnDask(daskArgs);
    EXPECT_EQ(sharded.exitCode, 0) << sharded.err;
    EXPECT_EQ(sharded.out, "");
    EXPECT_EQ(testing::ReadFile(output), RunProgram(kProgram, args).out);
}

// A cluster started elsewhere, reached through --scheduler with the TLS keys
// of Dask's own settings: the same output again.
TEST_F(DaskRunner, RunsOnTheClusterAtTheSchedulersAddress) {
    const std::vector<std::string> inputs = {"--format=csv", CORVINA_SAMPLES_DIR,
                                             tree.Path("inbox")};
    // CORVINA_DASK_CLUSTER, run under python3, gets the whole runner command after it; the value
    // of --scheduler is left as the literal {scheduler}, because this test knows no scheduler
    // address.
    std::vector<std::string> command = {
        CORVINA_DASK_CLUSTER, "/usr/bin/python3",  kRunner, "--scheduler",
        "{scheduler}",        "--corvina-extract", kProgram};
    command.insert(command.end(), inputs.begin(), inputs.end());
    const ProgramResult sharded = RunProgram("/usr/bin/python3", command);
    const ProgramResult single = RunProgram(kProgram, inputs);
    EXPECT_EQ(sharded.exitCode, 0) << sharded.err;
    EXPECT_EQ(sharded.err, "");
    EXPECT_EQ(sharded.out, single.out);
}

// A shard whose run fails outright (here: it cannot write its shard file)
// leaves nothing to merge: its message is shown and nothing is written.
TEST_F(DaskRunner, AFailedShardMeansNothingIsWritten) {
    // A wrapper that fails with status 2 and a disk-full message whenever its first argument is
    // --shard-out, and otherwise execs the real extractor with its arguments, so only the shard
    // runs fail.
    const std::string failing = tree.Write(
        "failing-corvina-extract",
        "#!/bin/sh\n"
        "[ \"$1\" = --shard-out ] && { echo \"$2: cannot write: No space left\" >&2; exit 2; }\n"
        "exec '" +
            kProgram + "' \"$@\"\n");
    // Adds the owner's execute bit so the runner can start the wrapper.
    std::filesystem::permissions(failing, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    // Giving an existing output known content shows that a failed run leaves the file as it was.
    const std::string output = tree.Write("out.txt", "old\n");
    const ProgramResult sharded = RunOnDask({"-o", output, tree.Path("inbox")}, failing);
    EXPECT_EQ(sharded.exitCode, 2);
    EXPECT_EQ(sharded.out, "");
    EXPECT_NE(sharded.err.find("cannot write: No space left"), std::string::npos) << sharded.err;
    EXPECT_NE(sharded.err.find("corvina-dask: a shard failed; nothing was merged"),
              std::string::npos)
        << sharded.err;
    EXPECT_EQ(testing::ReadFile(output), "old\n");
}

// Refused before any cluster starts.
TEST(DaskRunnerUsage, WhatCannotRunIsRefusedWithStatusTwo) {
    TempFolder folder;
    // A list whose only line is "-" names standard input indirectly, and it must be refused just
    // as "-" given as a path is.
    const std::string stdinList = folder.Write("list", "-\n");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-"}, "standard input cannot be sent to the workers"},
        {{"--files-from", stdinList}, "standard input cannot be sent to the workers"},
        {{}, "no PATH to scan"},
        {{"--workers=0", "x"}, "invalid argument for '--workers'"},
        {{"--bogus", "x"}, "unrecognized option '--bogus'"},
        {{"--s", "x"}, "ambiguous option '--s'"},
        {{"--format=tsv", "x"}, "invalid argument 'tsv' for '--format'"},
        {{"--corvina-extract=/nonexistent/corvina-extract", "x"},
         "/nonexistent/corvina-extract: program not found"},
    };
    for (const auto& c : cases) {
        // Each case runs with the real extractor, and every message must carry the prefix
        // corvina-dask: along with status 2.
        const ProgramResult result = RunOnDask(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("corvina-dask: " + c.message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace corvina
