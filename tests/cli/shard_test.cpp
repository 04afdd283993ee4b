// Shards of a run merged back: the real program split over parts of one list
// of inputs, held against one run over the whole list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "cli/options.h"
#include "cli/output_file.h"
#include "cli/shard_file.h"
#include "encoded_mail.h"
#include "file_contents.h"
#include "generated_text.h"
#include "run_program.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::ProgramResult;
using testing::ReadFile;
using testing::RunProgram;
using testing::TempFolder;

const std::string kProgram = CORVINA_EXTRACT_PATH;

// The first vector is taken by value, so the caller's vector is left alone: Joined({"--merge"},
// {"s1", "s2"}) gives {"--merge", "s1", "s2"}.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The samples, then generated messages and text whose addresses recur across
// files in other letter cases, in identifier fields and with unknown endings;
// names a table must quote or mend; an empty file and one that is missing.
class ShardedInputs : public ::testing::Test {
  protected:
    // The order of inputs must be the same on every run, because shard bases and cuts are
    // positions in this list. That is why the sample files are sorted by path before the extra
    // files are appended in a fixed order.
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(CORVINA_SAMPLES_DIR))
            inputs.push_back(entry.path().string());
        std::sort(inputs.begin(), inputs.end());
        // A name with a comma and quotes, whose file holds an address in a Message-ID and a file
        // name that looks like an address.
        inputs.push_back(folder.Write("comma, \"quoted\".eml",
                                      "Message-ID: <only.id@mail.example.com>\r\n"
                                      "From: Marta.Quillon@EXAMPLE.com\r\n\r\nlogo@2x.png\r\n"));
        // The name holds the bytes 0xff and 0xfe, so it is not valid UTF-8.
        inputs.push_back(
            folder.Write("not-utf8-\xff\xfe.txt", "SEEDS@example.org x@y.localdomain"));
        inputs.push_back(folder.Write("empty.eml", ""));
        // Only a path is added and no file is written, so every run that includes it reports an
        // unreadable input.
        inputs.push_back(folder.Path("missing.eml"));
        inputs.push_back(
            folder.Write("line\nbreak\ttab.eml", "To: only.id@mail.example.com\n\nlogo@2X.PNG"));
        for (const testing::EncodedMail& mail : testing::EncodedMails())
            inputs.push_back(folder.Write("encoded-" + mail.name + ".eml", mail.bytes));
        // Eight generated texts with seeds 1 to 8; the length argument grows from 3200 for seed 1
        // to 8100 for seed 8.
        for (unsigned seed = 1; seed <= 8; ++seed)
            inputs.push_back(folder.Write("generated-" + std::to_string(seed) + ".eml",
                                          testing::GeneratedText(seed, 2500 + 700 * seed)));
        // A run given no path reads standard input, so a shard with no inputs is given this empty
        // list to scan nothing instead.
        emptyList = folder.Write("empty-list", "");
    }

    // Shard runs over `parts` consecutive runs of the inputs; the shard files.
    std::vector<std::string> Shards(const std::vector<std::size_t>& cuts, const std::string& tag,
                                    const std::vector<std::string>& scanOptions = {}) {
        // Part i covers inputs[cuts[i]] up to but not including inputs[cuts[i + 1]], and its
        // --shard-base is cuts[i]. For cuts {0, 3, 10} there are two shards: base 0 with inputs 0
        // to 2, and base 3 with inputs 3 to 9. The tag keeps the file names of separate calls
        // apart.
        std::vector<std::string> shards;
        for (std::size_t part = 0; part + 1 < cuts.size(); ++part) {
            const std::string shard = folder.Path(tag + "-" + std::to_string(part) + ".shard");
            std::vector<std::string> args = {"--shard-out", shard, "--shard-base",
                                             std::to_string(cuts[part])};
            args.insert(args.end(), scanOptions.begin(), scanOptions.end());
            if (cuts[part] == cuts[part + 1]) args.push_back("--files-from=" + emptyList);
            args.insert(args.end(), inputs.begin() + cuts[part], inputs.begin() + cuts[part + 1]);
            const ProgramResult run = RunProgram(kProgram, args);
            // Status 1 (no address) and 2 (the missing input) are expected for some parts, but a
            // shard file must be written anyway.
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1 || run.exitCode == 2)
                << run.exitCode << run.err;
            EXPECT_TRUE(std::filesystem::exists(shard)) << run.err;
            shards.push_back(shard);
        }
        return shards;
    }

    TempFolder folder;
    std::vector<std::string> inputs;
    std::string emptyList;
};

// Options that apply only to --merge: shards are written without them, and each choice is applied
// when merging.
const std::vector<std::vector<std::string>> kOutputChoices = {
    {},
    {"--format=comma"},
    {"--format=spaced"},
    {"--format=csv"},
    {"--format=jsonl"},
    {"--clean"},
    {"--clean", "--format=csv"},
    {"--clean", "--format=jsonl"},
    {"--clean", "--format=spaced"},
};
// Shards scanned with --decode, merged as they are.
const std::vector<std::vector<std::string>> kDecodedOutputChoices = {
    {},
    {"--format=csv"},
    {"--clean", "--format=jsonl"},
};

// One run over the inputs, scanned with `scanOptions`, for each output choice.
std::vector<ProgramResult> SingleRuns(const std::vector<std::vector<std::string>>& choices,
                                      const std::vector<std::string>& scanOptions,
                                      const std::vector<std::string>& inputs) {
    // The arguments are ordered as scan options, then the output choice, then the inputs. runs[i]
    // belongs to choices[i], and the test indexes the two together.
    std::vector<ProgramResult> runs;
    for (const auto& choice : choices)
        runs.push_back(RunProgram(kProgram, Joined(Joined(scanOptions, choice), inputs)));
    return runs;
}

TEST_F(ShardedInputs, AnySplitMergedInAnyOrderIsTheSingleRunInEveryFormat) {
    const struct {
        std::vector<std::string> scanOptions;
        // A reference is enough, because it binds to one of the namespace-level tables, which
        // outlive the test.
        const std::vector<std::vector<std::string>>& choices;
        std::vector<ProgramResult> single;
    } scans[] = {
        {{}, kOutputChoices, SingleRuns(kOutputChoices, {}, inputs)},
        {{"--decode"},
         kDecodedOutputChoices,
         SingleRuns(kDecodedOutputChoices, {"--decode"}, inputs)},
    };
    // These guard the comparisons below. The plain run must fail on the missing input and still
    // print addresses, and the decoded scan must differ from it so that it is a separate check.
    ASSERT_EQ(scans[0].single[0].exitCode, 2);  // the missing input
    ASSERT_NE(scans[0].single[0].out, "");
    ASSERT_NE(scans[1].single[0].out, scans[0].single[0].out);  // decoding finds more

    // A fixed seed, so the same splits and orders are tried on every run.
    std::mt19937 random(16);
    for (int trial = 0; trial < 8; ++trial) {
        // Cuts are drawn from [0, inputs.size()] and may repeat. With 3 parts and draws 5 and 5,
        // the cuts are {0, 5, 5, n}, and the middle shard holds no input.
        const std::size_t parts = std::uniform_int_distribution<std::size_t>(1, 7)(random);
        std::vector<std::size_t> cuts = {0, inputs.size()};
        for (std::size_t cut = 1; cut < parts; ++cut)
            cuts.push_back(std::uniform_int_distribution<std::size_t>(0, inputs.size())(random));
        std::sort(cuts.begin(), cuts.end());
        SCOPED_TRACE(::testing::PrintToString(cuts));
        for (const auto& scan : scans) {
            SCOPED_TRACE(::testing::PrintToString(scan.scanOptions));
            // Adding scanOptions.size(), which is 0 or 1, keeps the shards of the two scans from
            // overwriting each other within a trial.
            std::vector<std::string> shards = Shards(
                cuts,
                "trial" + std::to_string(trial) + "-" + std::to_string(scan.scanOptions.size()),
                scan.scanOptions);
            // Shuffling checks that the order in which shards are named on the command line does
            // not change what the merge gives.
            std::shuffle(shards.begin(), shards.end(), random);
            for (std::size_t choice = 0; choice < scan.choices.size(); ++choice) {
                SCOPED_TRACE(::testing::PrintToString(scan.choices[choice]));
                const ProgramResult merged =
                    RunProgram(kProgram, Joined(Joined({"--merge"}, scan.choices[choice]), shards));
                EXPECT_EQ(merged.out, scan.single[choice].out);
                // The unreadable input is named again, and the status is the single run's.
                EXPECT_EQ(merged.err, scan.single[choice].err);
                EXPECT_EQ(merged.exitCode, scan.single[choice].exitCode);
            }
        }
    }
}

TEST_F(ShardedInputs, AMergeWithoutTroubleTellsFoundAndNothingFound) {
    // Without the missing input no shard carries an error, so the merge can end with status 0.
    inputs.erase(std::find(inputs.begin(), inputs.end(), folder.Path("missing.eml")));
    const std::vector<std::string> shards = Shards({0, 3, inputs.size()}, "whole");
    const ProgramResult merged = RunProgram(kProgram, Joined({"--merge", "--stats"}, shards));
    EXPECT_EQ(merged.exitCode, 0);
    EXPECT_EQ(merged.out, RunProgram(kProgram, inputs).out);
    // The summary adds up the shards' files.
    EXPECT_NE(merged.err.find(std::to_string(inputs.size()) + " files read\n"), std::string::npos)
        << merged.err;

    const std::string none = folder.Write("none.txt", "no address here");
    // Cuts {0, 0, 1} give an empty shard at base 0 and a shard of inputs[0]. The second shard is
    // then overwritten by a run over a file with no address, so that neither shard holds an
    // address.
    const std::vector<std::string> nothing = Shards({0, 0, 1}, "nothing");
    const auto empty = RunProgram(kProgram, {"--shard-out", nothing[1], none});
    EXPECT_EQ(empty.exitCode, 1);
    const ProgramResult mergedNothing = RunProgram(kProgram, Joined({"--merge"}, nothing));
    EXPECT_EQ(mergedNothing.exitCode, 1);
    EXPECT_EQ(mergedNothing.out, "");
    // Even with no address, the CSV format prints its header line.
    EXPECT_EQ(RunProgram(kProgram, {"--merge", "--format=csv", nothing[1]}).out,
              "address,count,first_file,first_offset,seen_in\n");
}

// A valid shard, then one thing done to it.
struct Corruption {
    // Used in the trace, to tell which corruption failed.
    std::string name;
    // Maps the text of a valid shard to its damaged text.
    std::function<std::string(std::string)> apply;
    // A part of the error message that must appear.
    std::string reason;  // in the message
};

// The trailer is the last "end\t" line: the number of lines before it, then the CRC-32 of all the
// text before it as 8 lowercase hex digits. Recomputing it lets a damaged shard pass the checksum,
// so the parser's later checks are the ones that reject it. Text without "end\t" makes erase throw
// std::out_of_range.
std::string WithTrailerRecomputed(std::string text) {
    const std::size_t trailer = text.rfind("end\t");
    text.erase(trailer);
    std::size_t lines = std::count(text.begin(), text.end(), '\n');
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(cli::Crc32(text)));
    return text + "end\t" + std::to_string(lines) + "\t" + crc + "\n";
}

// The shard with field `field` of its first line tagged `tag` set to `value`.
std::string WithField(std::string text, const std::string& tag, std::size_t field,
                      const std::string& value) {
    // Searching with "\n" prefixed also finds the tag on the first line, and the match index in
    // the prefixed string is exactly where the line starts in text. Field 0 is the tag, and each
    // skip moves just past the next tab. WithField(t, "address", 2, "7") replaces the third field
    // of the first address line, up to the next tab or line end.
    std::size_t start = ("\n" + text).find("\n" + tag + "\t");
    if (start == std::string::npos) throw std::runtime_error("no '" + tag + "' line");
    for (std::size_t skipped = 0; skipped < field; ++skipped) start = text.find('\t', start) + 1;
    const std::size_t end = text.find_first_of("\t\n", start);
    return text.replace(start, end - start, value);
}

std::string WithoutLine(std::string text, const std::string& beginning) {
    // The match must follow a newline, so the first line is never removed. The line is erased
    // together with its newline.
    const std::size_t start = text.find("\n" + beginning) + 1;
    return text.erase(start, text.find('\n', start) + 1 - start);
}

// Only the first occurrence is replaced. A missing text throws, so a test case cannot pass on a
// shard it left unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("no '" + from + "' in the shard");
    return text.replace(at, from.size(), to);
}

TEST_F(ShardedInputs, ADamagedOrTruncatedShardIsRefusedAndNothingIsWritten) {
    // shards[0] holds inputs 0 to 3. A damaged copy of it is merged with the good shards[1], so
    // the inputs are complete and only the damage can cause the refusal.
    const std::vector<std::string> shards = Shards({0, 4, inputs.size()}, "good");
    const std::string good = ReadFile(shards[0]);
    // The first line end at or after the middle of the text: cutting 3 bytes before it ends the
    // text inside a line, and cutting 1 byte after it ends the text just after a line end.
    const std::size_t middle = good.find('\n', good.size() / 2);
    const std::vector<Corruption> corruptions = {
        {"empty", [](std::string) { return std::string(); }, "not a shard file"},
        {"not a shard", [](std::string) { return std::string("user@example.com\n"); },
         "not a shard file"},
        {"cut inside a line", [&](std::string t) { return t.substr(0, middle - 3); },
         "truncated shard file"},
        {"cut at a line end", [&](std::string t) { return t.substr(0, middle + 1); },
         "truncated shard file"},
        {"trailer cut", [](std::string t) { return t.substr(0, t.size() - 4); },
         "truncated shard file"},
        {"a line lost",
         [&](std::string t) { return t.erase(middle + 1, t.find('\n', middle + 1) - middle); },
         "damaged shard file"},
        {"a byte changed", [](std::string t) { return Replaced(t, "@example.", "@exbmple."); },
         "checksum does not match"},
        {"a count changed", [](std::string t) { return WithField(t, "address", 2, "7"); },
         "checksum does not match"},
        {"CR LF line ends",
         [](std::string t) {
             std::string crlf;
             // Every line end becomes CR LF.
             for (char c : t) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         },
         "damaged shard file"},
        {"a newer version",
         [](std::string t) { return WithTrailerRecomputed(WithField(t, "corvina-shard", 1, "2")); },
         "version 2"},
        {"the header out of order",
         [](std::string t) {
             // Inserts a line before the first "read" line, so the header lines are no longer in
             // their order.
             return WithTrailerRecomputed(Replaced(t, "read\t", "extra\t1\nread\t"));
         },
         "'read' expected"},
        {"an unknown line",
         [](std::string t) {
             return WithTrailerRecomputed(Replaced(t, "input\t", "extra\t1\ninput\t"));
         },
         "unknown line 'extra'"},
        {"a line out of its place",
         [](std::string t) {
             // An input line put after the records, just before the trailer. Input 3 lies in this
             // shard's range 0 to 3, so only its place is wrong.
             return WithTrailerRecomputed(t.insert(t.rfind("end\t"), "input\t3\tlate.eml\n"));
         },
         "'input' out of its place"},
        {"an input of another shard",
         [](std::string t) { return WithTrailerRecomputed(WithField(t, "address", 3, "9")); },
         "not one of the shard's"},
        {"an address without its input's name",
         [](std::string t) { return WithTrailerRecomputed(WithoutLine(t, "input\t0\t")); },
         "has no name"},
        {"a field missing",
         [](std::string t) { return WithTrailerRecomputed(Replaced(t, "\theader\n", "\n")); },
         "fields"},
        {"a bad escape",
         [](std::string t) {
             return WithTrailerRecomputed(Replaced(t, "address\t", "address\t\\q"));
         },
         "unknown escape"},
        {"a number with a sign",
         [](std::string t) { return WithTrailerRecomputed(WithField(t, "address", 2, "+1")); },
         "not a valid count"},
        {"an unknown place",
         [](std::string t) {
             return WithTrailerRecomputed(WithField(t, "address", 5, "body+header"));
         },
         "not a valid place list"},
    };
    // The merge writes with -o over this file, to check that a refused merge leaves it as it was.
    const std::string output = folder.Write("old-output.txt", "old results\n");
    for (const Corruption& corruption : corruptions) {
        SCOPED_TRACE(corruption.name);
        // The same path is rewritten for each case.
        const std::string damaged = folder.Write("damaged.shard", corruption.apply(good));
        const ProgramResult merged =
            RunProgram(kProgram, {"--merge", "--format=csv", "-o", output, shards[1], damaged});
        EXPECT_EQ(merged.exitCode, 2);
        EXPECT_EQ(merged.out, "");
        EXPECT_NE(merged.err.find("corvina-extract: " + damaged + ": "), std::string::npos)
            << merged.err;
        EXPECT_NE(merged.err.find(corruption.reason), std::string::npos) << merged.err;
        EXPECT_NE(merged.err.find("nothing was merged"), std::string::npos) << merged.err;
        EXPECT_EQ(ReadFile(output), "old results\n");  // the old output stays whole
    }
}

TEST_F(ShardedInputs, ShardsThatShareAnInputAreRefused) {
    // shards[0] holds inputs 0 to 4. The copy claims the same inputs, and other is a shard of one
    // input at base 4, which shards[0] also holds. The last set names the same file twice.
    const std::vector<std::string> shards = Shards({0, 5, inputs.size()}, "overlap");
    const std::string copy = folder.Path("copy.shard");
    std::filesystem::copy_file(shards[0], copy);
    const std::string other = folder.Path("other.shard");
    ASSERT_EQ(RunProgram(kProgram, {"--shard-out", other, "--shard-base", "4", inputs[0]}).exitCode,
              0);
    for (const auto& pair : std::vector<std::vector<std::string>>{
             {shards[0], shards[1], copy}, {shards[0], other}, {shards[0], shards[0]}}) {
        const ProgramResult merged = RunProgram(kProgram, Joined({"--merge"}, pair));
        EXPECT_EQ(merged.exitCode, 2);
        EXPECT_EQ(merged.out, "");
        EXPECT_NE(merged.err.find("both hold input"), std::string::npos) << merged.err;
    }
}

// A merge without the shard of some inputs would look whole and lack their
// addresses: the inputs no shard holds are named, and nothing is written.
TEST_F(ShardedInputs, InputsNoShardHoldsAreRefused) {
    // Cuts {0, 2, 3, 6, n} give shards holding inputs 0 to 1, input 2, inputs 3 to 5, and 6 to the
    // end.
    const std::vector<std::string> shards = Shards({0, 2, 3, 6, inputs.size()}, "gap");
    struct Case {
        std::vector<std::string> shards;
        std::string missing;
    };
    // A gap is named before the shard whose inputs follow it, in the order of bases rather than
    // the order given: in the second case shards[3] is named first, yet the gap is reported before
    // it.
    const std::vector<Case> cases = {
        {{shards[0], shards[2], shards[3]}, "no shard holds input 2, before those of " + shards[2]},
        {{shards[3], shards[0]}, "no shard holds inputs 2 to 5, before those of " + shards[3]},
        {{shards[1], shards[2], shards[3]},
         "no shard holds inputs 0 to 1, before those of " + shards[1]},
    };
    for (const Case& c : cases) {
        const ProgramResult merged = RunProgram(kProgram, Joined({"--merge"}, c.shards));
        EXPECT_EQ(merged.exitCode, 2);
        EXPECT_EQ(merged.out, "");
        EXPECT_EQ(merged.err, "corvina-extract: " + c.missing + " (a shard is missing)\n");
    }
    // Shards that hold no input leave no gap.
    const std::vector<std::string> empty = Shards({2, 2}, "empty");
    const ProgramResult whole = RunProgram(
        kProgram, Joined({"--merge"}, {shards[0], empty[0], shards[1], shards[2], shards[3]}));
    EXPECT_EQ(whole.out, RunProgram(kProgram, inputs).out);
}

TEST_F(ShardedInputs, AShardGoesToStandardOutputAndComesFromStandardInput) {
    // "-" writes the shard to standard output. Its first lines give the version, the base 0 with 2
    // inputs, and then the read line.
    const ProgramResult shard = RunProgram(kProgram, {"--shard-out", "-", inputs[0], inputs[1]});
    ASSERT_EQ(shard.exitCode, 0);
    EXPECT_TRUE(shard.out.starts_with("corvina-shard\t1\ninputs\t0\t2\nread\t2\t0\t"));
    // The shard is given as a file on standard input, since no pipe is asked for.
    testing::ProgramOptions fromPipe;
    fromPipe.input = shard.out;
    const ProgramResult merged = RunProgram(kProgram, {"--merge", "-"}, fromPipe);
    EXPECT_EQ(merged.exitCode, 0);
    EXPECT_EQ(merged.out, RunProgram(kProgram, {inputs[0], inputs[1]}).out);
}

// The format's text fields hold any bytes but a NUL; the others stay numbers.
TEST(ShardFile, EveryByteOfNamesAndMessagesComesBack) {
    TempFolder folder;
    std::string everyByte;
    // Bytes 1 to 255, every byte but NUL, which the text fields cannot hold.
    for (int byte = 1; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    cli::ShardSummary summary;
    summary.base = 7;
    summary.inputCount = 3;
    summary.filesRead = 2;
    summary.filesUnreadable = 1;
    summary.bytes = 1234567890123;
    summary.troubles = {"folder: " + everyByte};
    summary.inputErrors = {{8, "b\\t\n: Permission denied"}};
    // firstFile is relative to the base: 2, 0 and 2 become inputs 9, 7 and 9 once parsed.
    std::vector<AddressRecord> records = {{"Ann@Example.org", 3, 2, 99, 6},
                                          {"x@[10.0.0.1]", 1, 0, 0, 0},
                                          {"y\\z@example.org", 1, 2, 5, 7}};
    const std::vector<std::string> names = {"a\tb\r\n.eml", "b\\t\n", everyByte};
    const std::string path = folder.Path("s");
    {
        cli::OutputFile output(path);
        cli::WriteShard(summary, names, records, output);
        output.Close();
    }
    const cli::Shard shard = cli::ParseShard(ReadFile(path));
    EXPECT_EQ(shard.summary, summary);
    // Only the names of inputs some record cites come back. Input 8, the second name, is cited
    // only by an input error, which keeps its own message.
    EXPECT_EQ(shard.inputNames, (std::map<std::size_t, std::string>{{7, names[0]}, {9, names[2]}}));
    ASSERT_EQ(shard.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(shard.records[i].address, records[i].address);
        EXPECT_EQ(shard.records[i].count, records[i].count);
        EXPECT_EQ(shard.records[i].firstFile, records[i].firstFile + 7);
        EXPECT_EQ(shard.records[i].firstOffset, records[i].firstOffset);
        EXPECT_EQ(shard.records[i].seenIn, records[i].seenIn);
    }
    // One line a record: no byte of a field breaks a line or a field.
    const std::string text = ReadFile(path);
    // 11 lines in all. The count holds only if no newline inside a name, a message or the trouble,
    // all of which contain one, adds a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 1 + 1 + 2 + 3 + 1);
}

TEST(ShardFile, TheChecksumIsGzipsCrc32) {
    // 0xCBF43926 is the standard check value of CRC-32 for "123456789".
    EXPECT_EQ(cli::Crc32("123456789"), 0xCBF43926u);
    // Passing the CRC of a first part as the second argument continues it, so "1234" then "56789"
    // gives the CRC of the whole.
    EXPECT_EQ(cli::Crc32("56789", cli::Crc32("1234")), 0xCBF43926u);
    EXPECT_EQ(cli::Crc32(""), 0u);
}

TEST(ShardOptions, CombinationsThatCannotWorkAreUsageErrors) {
    const struct {
        std::vector<const char*> args;
        std::string message;
    } cases[] = {
        {{"--shard-base=3", "a"}, "'--shard-base' needs '--shard-out'"},
        {{"--shard-out=s", "-o", "x", "a"}, "'--output' cannot go with it"},
        {{"--shard-out=s", "--format=csv", "a"}, "apply to '--merge'"},
        {{"--shard-out=s", "--clean", "a"}, "apply to '--merge'"},
        {{"--shard-out=s", "--merge", "a"}, "cannot be combined"},
        {{"--list-files", "--merge", "a"}, "cannot be combined"},
        {{"--merge", "--ext=eml", "a"}, "'--ext' does not apply"},
        {{"--shard-out=s", "--shard-base=-1", "a"}, "invalid argument '-1' for '--shard-base'"},
        {{"--shard-out=s", "--shard-base=1e3", "a"}, "invalid argument '1e3'"},
        {{"--shard-out=", "a"}, "'--shard-out' needs a file name"},
    };
    for (const auto& c : cases) {
        // argv[0] is the program name, as main would receive it.
        std::vector<const char*> argv = {"corvina-extract"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        try {
            cli::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
            // Reached only when ParseCommandLine accepts the combination without throwing.
            ADD_FAILURE() << c.message;
        } catch (const cli::UsageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // This case is checked on the real program, which must end with status 2 and this message.
    const auto merge = RunProgram(kProgram, {"--merge"});
    EXPECT_EQ(merge.exitCode, 2);
    EXPECT_NE(merge.err.find("'--merge' needs the shard files to merge"), std::string::npos);
    // An accepted combination, with --shard-base given as a separate argument.
    const char* argv[] = {"corvina-extract", "--shard-out", "s", "--shard-base", "12", "a"};
    const cli::Options options = cli::ParseCommandLine(6, argv);
    EXPECT_EQ(options.shardOutput, "s");
    EXPECT_EQ(options.shardBase, 12u);
}

// --list-files lists what a run would scan, in its order, for a driver to split.
TEST(FileListing, ListsTheFilesARunScansInItsOrder) {
    TempFolder tree;
    // b.eml and the name with a newline sit in the root, and c.EML and d.txt sit in a subfolder.
    tree.Write("b.eml", "");
    tree.Write("a/c.EML", "");
    tree.Write("a/d.txt", "");
    tree.Write("new\nline.eml", "");
    const std::string root = tree.root().string();
    const auto lines = RunProgram(kProgram, {"--list-files", "--ext=eml", root, "x"});
    EXPECT_EQ(lines.exitCode, 0);
    // Files of the root come before those of the subfolder, and the extension matches in any
    // letter case. A name with a newline is printed as it is, and a path given directly, such as
    // "x", is listed as given.
    EXPECT_EQ(lines.out, root + "/b.eml\n" + root + "/new\nline.eml\n" + root + "/a/c.EML\nx\n");
    // Without --ext every file is listed, each ended by a NUL.
    const auto nul = RunProgram(kProgram, {"--list-files", "-0", root + "/a"});
    EXPECT_EQ(nul.out,
              root + "/a/c.EML" + std::string(1, '\0') + root + "/a/d.txt" + std::string(1, '\0'));
    TempFolder empty;
    // A folder with no file to list ends with status 1.
    EXPECT_EQ(RunProgram(kProgram, {"--list-files", empty.root().string()}).exitCode, 1);
}

}  // namespace
}  // namespace corvina
