// corvina-extract's --clean and its tables of what it learned about each
// address (--format csv and jsonl), read back by a CSV reader and by
// Python's JSON parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/valid_utf8.h"
#include "run_program.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::ProgramOptions;
using testing::RunProgram;
using testing::TempFolder;

const std::string kProgram = CORVINA_EXTRACT_PATH;
const std::string kReplacement = "\xEF\xBF\xBD";

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// RFC 4180 records ending in LF; a malformed table fails the test.
Table ParseCsv(const std::string& text) {
    Table table;
    Row row;
    std::string field;
    std::size_t i = 0;
    bool quoted = false;
    while (i < text.size()) {
        const char c = text[i++];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i < text.size() && text[i] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = false;
                if (i < text.size() && text[i] != ',' && text[i] != '\n')
                    ADD_FAILURE() << "text after a closing quote at " << i;
            }
        } else if (c == '"') {
            if (!field.empty()) ADD_FAILURE() << "a quote inside an unquoted field at " << i;
            quoted = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            table.push_back(std::move(row));
            row.clear();
        } else {
            if (c == '\r') ADD_FAILURE() << "a CR outside quotes at " << i;
            field += c;
        }
    }
    if (quoted || !field.empty() || !row.empty()) ADD_FAILURE() << "the last record has no LF";
    return table;
}

// Each line through Python's json module (the whole output decoded as strict
// UTF-8), its fields checked for names, order and types, and handed back.
Table ParseJsonLines(const std::string& text) {
    const std::string script = R"(
import json, sys
data = sys.stdin.buffer.read().decode('utf-8')
assert data.endswith('\n'), 'the last line has no LF'
out = []
for line in data[:-1].split('\n'):
    o = json.loads(line)
    assert list(o) == ['address', 'count', 'first_file', 'first_offset', 'seen_in'], list(o)
    assert type(o['count']) is int and type(o['first_offset']) is int
    out.append('\x1f'.join([o['address'], str(o['count']), o['first_file'],
                            str(o['first_offset']), o['seen_in']]))
sys.stdout.buffer.write('\x1e'.join(out).encode('utf-8'))
)";
    ProgramOptions input;
    input.input = text;
    const auto parsed = RunProgram("python3", {"-c", script}, input);
    EXPECT_EQ(parsed.exitCode, 0) << parsed.err;
    Table table;
    std::size_t start = 0;
    while (start < parsed.out.size()) {
        std::size_t end = parsed.out.find('\x1e', start);
        if (end == std::string::npos) end = parsed.out.size();
        Row row;
        std::size_t fieldStart = start;
        for (std::size_t at; (at = parsed.out.find('\x1f', fieldStart)) < end; fieldStart = at + 1)
            row.push_back(parsed.out.substr(fieldStart, at - fieldStart));
        row.push_back(parsed.out.substr(fieldStart, end - fieldStart));
        table.push_back(std::move(row));
        start = end + 1;
    }
    return table;
}

class AddressTable : public ::testing::Test {
  protected:
    TempFolder folder;
    // An address first met in a References field and then in From; message
    // identifiers; names that are no mailbox's domain.
    const std::string threadText =
        "Message-ID: <4f1e2d@mx.example.net>\r\n"
        "References: <3a9b@mx.example.net>\r\n"
        " <ann@example.com>\r\n"
        "From: Ann <ann@example.com>\r\n"
        "To: team@lists.example.org\r\n"
        "\r\n"
        "The logo@2x.png is attached; ask ann@example.com or root@host.localdomain.\r\n";
    const std::string thread = folder.Write("thread.eml", threadText);
    const std::string quotesText =
        "Cc: bob@example.co.za\n\nANN@example.com, team@lists.example.org\n";
    const std::string quotes = folder.Write("with, \"quotes\".eml", quotesText);
    const std::string latinText = "x carl@example.net\n";
    const std::string latin = folder.Write("caf\xE9.eml", latinText);
    const std::string stdinText = "To: dora@example.org\n";

    std::vector<std::string> Args(std::vector<std::string> options) const {
        options.insert(options.end(), {thread, quotes, latin, "-"});
        return options;
    }
    ProgramOptions Input() const {
        ProgramOptions options;
        options.input = stdinText;
        return options;
    }
    static std::string At(const std::string& text, const std::string& address) {
        return std::to_string(text.find(address));
    }
    // Every address, in order of first occurrence, as both tables give it.
    Table Everything() const {
        const std::string latinName = folder.Path("caf" + kReplacement + ".eml");
        return {
            {"4f1e2d@mx.example.net", "1", thread, At(threadText, "4f1e2d@"), "identifier"},
            {"3a9b@mx.example.net", "1", thread, At(threadText, "3a9b@"), "identifier"},
            {"ann@example.com", "4", thread, At(threadText, "ann@"), "identifier+header+body"},
            {"team@lists.example.org", "2", thread, At(threadText, "team@"), "header+body"},
            {"logo@2x.png", "1", thread, At(threadText, "logo@"), "body"},
            {"root@host.localdomain", "1", thread, At(threadText, "root@"), "body"},
            {"bob@example.co.za", "1", quotes, At(quotesText, "bob@"), "header"},
            {"carl@example.net", "1", latinName, At(latinText, "carl@"), "body"},
            // Standard input is "-", as on the command line.
            {"dora@example.org", "1", "-", At(stdinText, "dora@"), "header"},
        };
    }
    // What --clean keeps: no identifier-only address, no unknown ending.
    Table Kept() const {
        const Table all = Everything();
        return {all[2], all[3], all[6], all[7], all[8]};
    }
    static std::string Lines(const Table& table) {
        std::string lines;
        for (const Row& row : table) lines += row[0] + "\n";
        return lines;
    }
};

TEST_F(AddressTable, CsvAndJsonLinesTellCountsFirstSourcesAndPlaces) {
    const Row header = {"address", "count", "first_file", "first_offset", "seen_in"};
    for (const bool clean : {false, true}) {
        SCOPED_TRACE(clean ? "--clean" : "everything");
        const Table expected = clean ? Kept() : Everything();
        const std::vector<std::string> cleanOption =
            clean ? std::vector<std::string>{"--clean"} : std::vector<std::string>{};

        auto csvArgs = Args({"--format=csv"});
        csvArgs.insert(csvArgs.begin(), cleanOption.begin(), cleanOption.end());
        const auto csv = RunProgram(kProgram, csvArgs, Input());
        EXPECT_EQ(csv.exitCode, 0) << csv.err;
        EXPECT_EQ(csv.err, "");
        Table csvTable = ParseCsv(csv.out);
        ASSERT_FALSE(csvTable.empty());
        EXPECT_EQ(csvTable.front(), header);
        csvTable.erase(csvTable.begin());
        EXPECT_EQ(csvTable, expected);

        auto jsonArgs = Args({"--format", "jsonl"});
        jsonArgs.insert(jsonArgs.end() - 4, cleanOption.begin(), cleanOption.end());
        const auto jsonl = RunProgram(kProgram, jsonArgs, Input());
        EXPECT_EQ(jsonl.exitCode, 0) << jsonl.err;
        EXPECT_EQ(jsonl.err, "");
        EXPECT_EQ(ParseJsonLines(jsonl.out), expected);
    }
}

// The plain formats are as they always were; --clean only leaves rows out.
TEST_F(AddressTable, CleanLeavesOutIdentifiersAndUnknownEndingsInEveryFormat) {
    EXPECT_EQ(RunProgram(kProgram, Args({}), Input()).out, Lines(Everything()));
    EXPECT_EQ(RunProgram(kProgram, Args({"--clean"}), Input()).out, Lines(Kept()));

    // The window's results files of the kept addresses, as a plain run over
    // those addresses alone writes them.
    const std::string keptOnly = folder.Write("kept.txt", Lines(Kept()));
    for (const std::string format : {"comma", "spaced"}) {
        SCOPED_TRACE(format);
        const auto plain = RunProgram(kProgram, {"--format", format, keptOnly});
        const auto cleaned = RunProgram(kProgram, Args({"--clean", "--format", format}), Input());
        EXPECT_EQ(cleaned.exitCode, 0) << cleaned.err;
        EXPECT_EQ(cleaned.out, plain.out);
    }
}

// The exit status tells whether an address is left after --clean; -q waits
// for the end, as an address first seen in an identifier field may turn up
// in From later.
TEST_F(AddressTable, QuietCleanRunsAnswerForTheKeptAddresses) {
    const std::string identifiersOnly =
        folder.Write("ids.eml",
                     "Message-ID: <a1@mx.example.net>\nIn-Reply-To: <b2@mx.example.net>\n\n"
                     "see logo@2x.png\n");
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    } cases[] = {
        {{"--clean", identifiersOnly}, 1, ""},
        {{"--clean", "--format=csv", identifiersOnly},
         1,
         "address,count,first_file,first_offset,seen_in\n"},
        {{"--clean", "--format=jsonl", identifiersOnly}, 1, ""},
        {{"-q", "--clean", identifiersOnly}, 1, ""},
        {{"-q", identifiersOnly}, 0, ""},
        {{"-q", "--clean", identifiersOnly, thread}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto result = RunProgram(kProgram, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_EQ(result.out, c.out);
    }
}

TEST(ValidUtf8, ReplacesEachIllFormedPartWithOneReplacementCharacter) {
    const std::string r = kReplacement;
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain ascii, \"quoted\"", "plain ascii, \"quoted\""},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"caf\xE9.eml", "caf" + r + ".eml"},  // Latin-1
        {"\xC0\xAF", r + r},                  // overlong '/'
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xE2\x82", r},                      // cut off at the end
        {"\xE2\x82"
         "A\xF0\x9F\x98",
         r + "A" + r},        // cut off by the next character
        {"\x80\xBF", r + r},  // continuation bytes alone
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::ValidUtf8(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace corvina
