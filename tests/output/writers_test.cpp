// The spaced text and comma-delimited writers, byte for byte, with their
// progress reports, failures and lists that change while they yield.
#include <gtest/gtest.h>

#include "../common/recording_reporter.h"
#include "output/save_comma.h"
#include "output/save_spaced.h"
#include "output/table_rows.h"
#include "output_fakes.h"

namespace corvina::testing {
namespace {

// The caption below is this path's last component, so the display names the file without its
// folder.
const std::string kFileName = "/home/ann/results/out.txt";
const std::string kWriting = "Writing file: out.txt";

// ResultRows gives one "Results" column. This sets every row's flag the same way, so one call can
// build an all-unchecked list.
TableRows Results(std::vector<std::string> addresses, bool checked = true) {
    TableRows list = ResultRows(addresses);
    for (TableRow& row : list.rows) row.checked = checked;
    return list;
}

TableRows Table(std::vector<std::string> headers, std::vector<TableRow> rows) {
    TableRows list;
    list.headers = std::move(headers);
    list.rows = std::move(rows);
    return list;
}

using Writer = bool (*)(const ListRows&, const std::string&, const WriterSetup&);

// Each Save builds a fresh WriterSetup. Its opener clears the memory file's pending bytes and
// write count. Its progress pointer is null when withProgress is false. Its yield callback
// increments `yields` before calling onYield, so inside onYield `yields == n` means the nth yield.
struct SaveRun {
    RecordingReporter reporter;
    MemoryFile file;
    RecordingProgress progress;
    std::function<void()> onYield;
    int yields = 0;

    bool Save(Writer writer, const ListRows& list, bool withProgress = true) {
        WriterSetup setup{reporter, file.Opener(), withProgress ? &progress : nullptr, [this] {
                              ++yields;
                              if (onYield) onYield();
                          }};
        return writer(list, kFileName, setup);
    }
};

struct BytesCase {
    const char* name;
    TableRows list;
    std::string spaced;
    std::string comma;
};

// The layouts of both files, on the same lists.
const std::vector<BytesCase>& BytesCases() {
    static const std::vector<BytesCase> cases = {
        {"empty list", Results({}), "Results\t\r\n", ""},
        {"one row", Results({"ann@ex.org"}), "Results   \t\r\nann@ex.org\t\r\n", "ann@ex.org\r\n"},
        {"rows of 5 and 12", Results({"a@b.c", "abcd@efg.com"}),
         "Results     \t\r\na@b.c       \t\r\nabcd@efg.com\t\r\n", "a@b.c,\r\nabcd@efg.com\r\n"},
        {"all shorter than the header", Results({"a@b.c", "x@y.zz"}),
         "Results\t\r\na@b.c  \t\r\nx@y.zz \t\r\n", "a@b.c,\r\nx@y.zz\r\n"},
        {"three rows", Results({"A", "B", "C"}),
         "Results\t\r\nA      \t\r\nB      \t\r\nC      \t\r\n", "A,\r\nB,\r\nC\r\n"},
        {"unchecked rows still widen the column", Results({"a@b.c", "abcd@efg.com"}, false),
         "Results     \t\r\n", ""},
        {"only checked rows are written",
         Table({"Results"}, {{{"one@x.io"}, false}, {{"two@x.io"}, true}}),
         "Results \t\r\ntwo@x.io\t\r\n", "two@x.io\r\n"},
        {"no comma after the last checked row",
         Table({"Results"}, {{{"A"}, true}, {{"B"}, false}, {{"C"}, true}, {{"D"}, false}}),
         "Results\t\r\nA      \t\r\nC      \t\r\n", "A,\r\nC\r\n"},
        {"unchecked rows of two columns",
         Table({"X", "Y"}, {{{"1", "2"}, false}, {{"3", "4"}, true}, {{"5", "6"}, false}}),
         "X\tY\t\r\n3\t4\t\r\n", "X,Y,\r\n3,4\r\n"},
        {"two columns", Table({"X", "Y"}, {{{"1", "2"}, true}}), "X\tY\t\r\n1\t2\t\r\n",
         "X,Y,\r\n1,2\r\n"},
        {"two columns padded",
         Table({"Name", "Mail"}, {{{"Ann", "ann@x.org"}, true}, {{"Robert", "r@x.io"}, true}}),
         "Name  \tMail     \t\r\nAnn   \tann@x.org\t\r\nRobert\tr@x.io   \t\r\n",
         "Name,Mail,\r\nAnn,ann@x.org\r\nRobert,r@x.io\r\n"},
        {"missing sub-item is an empty cell", Table({"A", "B"}, {{{"1"}, true}}),
         "A\tB\t\r\n1\t \t\r\n", "A,B,\r\n1,\r\n"},
        {"commas in cells are not escaped", Table({"A", "B"}, {{{"x,y", "\"q\""}, true}}),
         "A  \tB  \t\r\nx,y\t\"q\"\t\r\n", "A,B,\r\nx,y,\"q\"\r\n"},
        {"Windows-1252, widths in characters", Results({"jos\xC3\xA9@x.es", "\xE2\x82\xAC@x.io"}),
         "Results  \t\r\njos\xE9@x.es\t\r\n\x80@x.io   \t\r\n", "jos\xE9@x.es,\r\n\x80@x.io\r\n"},
    };
    return cases;
}

TEST(ResultWriters, WriteTheLayoutsByteForByte) {
    for (const BytesCase& c : BytesCases()) {
        SCOPED_TRACE(c.name);
        // Running with and without a display must give identical bytes and no failure. Without a
        // display, no event may be recorded.
        for (bool withProgress : {true, false}) {
            SaveRun spaced;
            EXPECT_TRUE(spaced.Save(SaveListviewProperlySpaced, c.list, withProgress));
            EXPECT_EQ(spaced.file.content, c.spaced);
            SaveRun comma;
            EXPECT_TRUE(comma.Save(SaveListviewAsCommaDelimToFile, c.list, withProgress));
            EXPECT_EQ(comma.file.content, c.comma);
            EXPECT_TRUE(spaced.reporter.failures.empty());
            EXPECT_TRUE(comma.reporter.failures.empty());
            if (!withProgress) {
                EXPECT_TRUE(spaced.progress.events.empty());
            }
        }
    }
}

// The old content is longer than the new one. Commit swaps the whole text in, so no tail of it may
// survive, and a second save of the same list must repeat the bytes exactly.
TEST(ResultWriters, ReplaceTheWholeFileAndGiveIdenticalFilesTwice) {
    SaveRun run;
    run.file.content = "an older and much longer content\r\n";
    const TableRows list = Results({"a@b.c", "abcd@efg.com"});
    run.Save(SaveListviewProperlySpaced, list);
    const std::string first = run.file.content;
    run.Save(SaveListviewProperlySpaced, list);
    EXPECT_EQ(run.file.content, first);
    EXPECT_EQ(first, "Results     \t\r\na@b.c       \t\r\nabcd@efg.com\t\r\n");
}

// Trace for four rows: 1, 10 and 20, each followed by the caption. Then row i gives i/4*100 (25,
// 50, 75, 100), followed by a closing 100, "Done.", 0 and the idle caption.
TEST(SpacedWriterProgress, GoesOneTenTwentyPerRowThenDoneAndIdle) {
    SaveRun run;
    TableRows list = Results({"a@x.io", "b@x.io", "c@x.io", "d@x.io"});
    run.Save(SaveListviewProperlySpaced, list);
    EXPECT_EQ(
        run.progress.events,
        (std::vector<std::string>{"=1", kWriting, "=10", kWriting, "=20", kWriting, "=25", "=50",
                                  "=75", "=100", "=100", "Done.", "=0", "Progress Bar"}));

    // An unchecked row leaves value and caption alone.
    SaveRun partial;
    // With row 2 unchecked, only its 50 disappears. The other rows keep their own values, since
    // the value is computed from the row's index, not from a count of written rows.
    list.rows[1].checked = false;
    partial.Save(SaveListviewProperlySpaced, list);
    EXPECT_EQ(partial.progress.events,
              (std::vector<std::string>{"=1", kWriting, "=10", kWriting, "=20", kWriting, "=25",
                                        "=75", "=100", "=100", "Done.", "=0", "Progress Bar"}));
}

TEST(CommaWriterProgress, GoesOnePerRowThenDoneAndIdle) {
    // Every row moves the display on, written or not.
    SaveRun run;
    TableRows list = Results({"a@x.io", "b@x.io", "c@x.io", "d@x.io"});
    list.rows[1].checked = false;
    run.Save(SaveListviewAsCommaDelimToFile, list);
    EXPECT_EQ(run.progress.events,
              (std::vector<std::string>{"=1", kWriting, "=25", "=50", "=75", "=100", "=100",
                                        "Done.", "=0", "Progress Bar"}));
    SaveRun empty;
    empty.Save(SaveListviewAsCommaDelimToFile, Results({}));
    EXPECT_EQ(empty.progress.events,
              (std::vector<std::string>{"=1", kWriting, "=100", "Done.", "=0", "Progress Bar"}));
}

// Captions carry a row count only at rows 1000 and 2000. Each row's value is (i + 1) / 2000 * 100,
// which puts the last row at 100.05.
TEST(ResultWriterProgress, TwoThousandRowsNameEveryThousandthAndEndAbove100) {
    std::vector<std::string> addresses;
    for (int i = 1; i <= 2000; ++i) addresses.push_back("user" + std::to_string(i) + "@x.io");
    const TableRows list = Results(addresses);
    for (Writer writer :
         {Writer{SaveListviewProperlySpaced}, Writer{SaveListviewAsCommaDelimToFile}}) {
        SaveRun run;
        run.Save(writer, list);
        std::vector<std::string> captions;
        for (const std::string& event : run.progress.events) {
            if (event.starts_with("Writing file: out.txt (")) captions.push_back(event);
        }
        EXPECT_EQ(captions, (std::vector<std::string>{"Writing file: out.txt (1000)",
                                                      "Writing file: out.txt (2000)"}));
        const std::vector<double>& values = run.progress.values;
        // There must be 2000 row values, the closing 100 and 0, and at least the opening 1 before
        // the rows.
        ASSERT_GE(values.size(), 2003u);
        EXPECT_DOUBLE_EQ(values[values.size() - 3], 100.05);  // row 2000, then 100 and 0
        EXPECT_DOUBLE_EQ(values[values.size() - 2002], 0.1);  // row 1: (1 + 1) / 2000 * 100
        EXPECT_EQ(values.back(), 0);
        EXPECT_EQ(run.progress.events.back(), "Progress Bar");
    }
}

struct FailureCase {
    const char* name;
    Writer writer;
    TableRows list;
    std::function<void(MemoryFile&)> breakFile;
    int step;
    bool committedDone;  // "Done." was shown before the failing step
};

// Each case breaks the file at one point: the open, the nth write, or the commit. MemoryFile
// changes its content only on Commit, so the old text must survive every case. Exactly one failure
// is reported, carrying the writer's procedure text and step number, and the display ends at "=0"
// and the idle caption. "Done." appears only when the failure is at closing, because it is shown
// before the commit.
TEST(ResultWriters, AFailingFileIsReportedOnceKeepsTheOldContentAndEndsIdle) {
    const std::string spacedPath = "in Quillon2021/08/31.SaveList.SaveListviewProperlySpaced ";
    const std::string commaPath = "in Quillon2021/08/31.SaveComma.SaveListviewAsCommaDelimToFile ";
    const TableRows rows = Results({"a@x.io", "b@x.io", "c@x.io"});
    const std::vector<FailureCase> cases = {
        {"spaced: cannot create", SaveListviewProperlySpaced, rows,
         [](MemoryFile& f) { f.failOpen = true; }, 156, false},
        {"spaced: header line", SaveListviewProperlySpaced, rows,
         [](MemoryFile& f) { f.failWriteAt = 1; }, 170, false},
        {"spaced: a row line", SaveListviewProperlySpaced, rows,
         [](MemoryFile& f) { f.failWriteAt = 2; }, 222, false},
        {"spaced: closing", SaveListviewProperlySpaced, rows,
         [](MemoryFile& f) { f.failCommit = true; }, 232, true},
        {"comma: cannot create", SaveListviewAsCommaDelimToFile, rows,
         [](MemoryFile& f) { f.failOpen = true; }, 120, false},
        {"comma: header line", SaveListviewAsCommaDelimToFile,
         Table({"A", "B"}, {{{"1", "2"}, true}}), [](MemoryFile& f) { f.failWriteAt = 1; }, 132,
         false},
        {"comma: a row line", SaveListviewAsCommaDelimToFile, rows,
         [](MemoryFile& f) { f.failWriteAt = 1; }, 172, false},
        {"comma: closing", SaveListviewAsCommaDelimToFile, rows,
         [](MemoryFile& f) { f.failCommit = true; }, 182, true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        SaveRun run;
        run.file.content = "old content\r\n";
        c.breakFile(run.file);
        EXPECT_FALSE(run.Save(c.writer, c.list));
        EXPECT_EQ(run.file.content, "old content\r\n");
        ASSERT_EQ(run.reporter.failures.size(), 1u);
        const StepFailure& failure = run.reporter.failures[0];
        EXPECT_EQ(failure.procedure,
                  c.writer == Writer{SaveListviewProperlySpaced} ? spacedPath : commaPath);
        EXPECT_EQ(failure.step, c.step);
        EXPECT_FALSE(failure.description.empty());
        const auto& events = run.progress.events;
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[events.size() - 2], "=0");
        EXPECT_EQ(events.back(), "Progress Bar");
        EXPECT_EQ(std::count(events.begin(), events.end(), "Done."), c.committedDone ? 1 : 0);
    }
}

// At every point where a writer yields, the list is emptied, or grows. The
// save must neither fail nor report, and must end idle with a complete file.
TEST(ResultWriters, SurviveTheListChangingAtEveryYield) {
    for (Writer writer :
         {Writer{SaveListviewProperlySpaced}, Writer{SaveListviewAsCommaDelimToFile}}) {
        for (bool clear : {true, false}) {
            SaveRun count;
            const TableRows original = Table({"Name", "Mail"}, {{{"Ann", "ann@x.org"}, true},
                                                                {{"Bob", "bob@x.org"}, true},
                                                                {{"Cy", "cy@x.org"}, true}});
            // An untouched run counts the yields for each writer. Requiring more than 10 keeps the
            // loop below from quietly testing almost nothing.
            count.Save(writer, original);
            ASSERT_GT(count.yields, 10);
            for (int at = 1; at <= count.yields; ++at) {
                SCOPED_TRACE(std::string(clear ? "cleared" : "appended") + " at yield " +
                             std::to_string(at));
                TableRows list = original;
                SaveRun run;
                run.onYield = [&] {
                    if (run.yields != at) return;
                    if (clear)
                        list.rows.clear();
                    else
                        list.rows.push_back({{"Dee", "dee@x.org"}, true});
                };
                // Growing or emptying the list at any single yield must still give a successful
                // save, no failure report, an idle display, and only whole CRLF lines.
                EXPECT_TRUE(run.Save(writer, list));
                EXPECT_TRUE(run.reporter.failures.empty());
                EXPECT_EQ(run.progress.events.back(), "Progress Bar");
                EXPECT_TRUE(run.file.content.empty() || run.file.content.ends_with("\r\n"));
            }
        }
    }
}

// Rows are 6 characters and the header is 7, so each line pads to 7. The value 50 is row 2 of 4,
// so the lines for rows 1 and 2 are already written when the rows vanish. The save then ends
// normally with those two lines.
TEST(SpacedWriter, RowsClearedMidwayKeepTheLinesAlreadyWritten) {
    SaveRun run;
    TableRows list = Results({"a@x.io", "b@x.io", "c@x.io", "d@x.io"});
    run.onYield = [&] {
        // Right after row 2's progress value (50) was set.
        if (!run.progress.values.empty() && run.progress.values.back() == 50) list.rows.clear();
    };
    run.Save(SaveListviewProperlySpaced, list);
    EXPECT_EQ(run.file.content, "Results\t\r\na@x.io \t\r\nb@x.io \t\r\n");
    EXPECT_TRUE(run.reporter.failures.empty());
}

// The row added at yield 6 is never written, so the file ends on a line with a comma, which no
// layout in BytesCases has.
TEST(CommaWriter, RowsAppendedDuringTheSaveAreNotWritten) {
    SaveRun run;
    TableRows list = Results({"a@x.io", "b@x.io"});
    run.onYield = [&] {
        if (run.yields == 6) list.rows.push_back({{"late@x.io"}, true});  // just before row 2
    };
    run.Save(SaveListviewAsCommaDelimToFile, list);
    // The count was taken before the rows; the row now not last gets its comma.
    EXPECT_EQ(run.file.content, "a@x.io,\r\nb@x.io,\r\n");
}

// The third row is unchecked before it is reached, so it is left out. The expected bytes show that
// the second row, now the last checked one, is written without a comma.
TEST(CommaWriter, ARowUncheckedDuringTheSaveIsLeftOut) {
    SaveRun run;
    TableRows list = Results({"a@x.io", "b@x.io", "c@x.io"});
    run.onYield = [&] {
        if (run.yields == 3) list.rows[2].checked = false;  // as row 1 begins
    };
    run.Save(SaveListviewAsCommaDelimToFile, list);
    EXPECT_EQ(run.file.content, "a@x.io,\r\nb@x.io\r\n");
}

}  // namespace
}  // namespace corvina::testing
