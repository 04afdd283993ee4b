// The clipboard text of a list, the clipboard's 1000 attempts, and lists that
// change while the copy yields.
#include "output/clipboard_copy.h"

#include <gtest/gtest.h>

#include "output/table_rows.h"
#include "output_fakes.h"

namespace corvina::testing {
namespace {

// The rows' checked flags decide what the copy takes. The headers take no part in the clipboard
// text, as the cases below show.
TableRows Table(std::vector<std::string> headers, std::vector<TableRow> rows) {
    TableRows list;
    list.headers = std::move(headers);
    list.rows = std::move(rows);
    return list;
}

// Takes the list by value and clears every flag, so a case can build an all-unticked list in one
// expression.
TableRows Unticked(TableRows list) {
    for (TableRow& row : list.rows) row.checked = false;
    return list;
}

// The fake refuses nothing by default, so each case must clear once and set once, with format 0.
// In the all-unticked case, the expected "" replaces the fake's initial "before", so Clear and
// SetText still run when no line is copied. Widths come from every row, ticked or not: "abcdef"
// pads the ticked "a" to six.
TEST(CopyListviewToClipboard, LaysOutCheckedRowsAsTabbedPaddedLines) {
    struct Case {
        const char* name;
        TableRows list;
        std::string text;
    };
    const Case cases[] = {
        {"three result rows: the addresses alone", ResultRows({"a@x.io", "bb@x.io", "ccc@x.io"}),
         "a@x.io\r\nbb@x.io\r\nccc@x.io\r\n"},
        {"two columns: padding to the widest cell, last cell trimmed",
         Table({"Name", "Mail"}, {{{"abc", "x"}, true}, {{"abcde", "yy"}, true}}),
         "abc  \tx\r\nabcde\tyy\r\n"},
        {"an empty last cell leaves the tab before it",
         Table({"A", "B"}, {{{"abc", ""}, true}, {{"a", "zz"}, true}}), "abc\t\r\na  \tzz\r\n"},
        {"headers do not widen a column",
         Table({"A long header", "B"}, {{{"ab", "1"}, true}, {{"a", "2"}, true}}),
         "ab\t1\r\na \t2\r\n"},
        {"unticked rows are left out but still widen",
         Table({"A", "B"}, {{{"abcdef", "1"}, false}, {{"a", "2"}, true}}), "a     \t2\r\n"},
        {"every row unticked gives empty text", Unticked(ResultRows({"a@x.io"})), ""},
        {"trailing spaces of a cell are trimmed", ResultRows({"a@x.io  "}), "a@x.io\r\n"},
        {"widths count characters",
         Table({"A", "B"}, {{{"\xC3\xA9t\xC3\xA9", "1"}, true}, {{"abcd", "2"}, true}}),
         "\xC3\xA9t\xC3\xA9 \t1\r\nabcd\t2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClipboard clipboard;
        CopyListviewToClipboard(c.list, clipboard);
        EXPECT_EQ(clipboard.text, c.text);
        EXPECT_EQ(clipboard.lastFormat, 0);
        EXPECT_EQ(clipboard.clearAttempts, 1);
        EXPECT_EQ(clipboard.setAttempts, 1);
    }
}

// A list with no rows at all, unlike one whose rows are all unticked, makes no clear or set call.
// The fake's initial "before" is left in place.
TEST(CopyListviewToClipboard, AnEmptyListLeavesTheClipboardAlone) {
    FakeClipboard clipboard;
    CopyListviewToClipboard(ResultRows({}), clipboard);
    EXPECT_EQ(clipboard.text, "before");
    EXPECT_EQ(clipboard.clearAttempts, 0);
    EXPECT_EQ(clipboard.setAttempts, 0);
}

TEST(ClipboardOperations, TryUpToAThousandTimes) {
    struct Case {
        const char* name;
        int refusals;
        bool throws;
        int attempts;
        bool set;
    };
    const Case cases[] = {
        {"accepted at once", 0, false, 1, true},
        {"accepted on the last attempt", 999, false, 1000, true},
        {"refused throughout", 1000, false, 1000, false},
        {"throwing throughout", 0, true, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClipboard clipboard;
        // When the set throws, the clear is not refused, so it succeeds at once (one attempt). The
        // set is still tried 1000 times, so a thrown error counts as a failed attempt rather than
        // ending the retries.
        clipboard.clearRefusals = c.throws ? 0 : c.refusals;
        clipboard.setRefusals = c.refusals;
        clipboard.throwOnSet = c.throws;
        ClearClipboard(clipboard);
        EXPECT_EQ(clipboard.clearAttempts, c.throws ? 1 : c.attempts);
        EXPECT_EQ(SetClipboardText(clipboard, "x@y.z\r\n", 0), c.set);
        EXPECT_EQ(clipboard.setAttempts, c.attempts);
        // Expected text, traced case by case. A successful set gives the new text. With 1000
        // refusals no clear ever succeeds, so "before" survives. When the set throws, the clear
        // had already emptied the text, which leaves "".
        EXPECT_EQ(clipboard.text, c.set ? "x@y.z\r\n" : (c.refusals == 1000 ? "before" : ""));
    }
    // A copy onto a clipboard that keeps refusing ends quietly.
    FakeClipboard busy;
    // 5000 refusals are more than the 1000-attempt cap. Each operation therefore gives up after
    // exactly 1000 tries, and the copy returns without throwing.
    busy.clearRefusals = busy.setRefusals = 5000;
    EXPECT_NO_THROW(CopyListviewToClipboard(ResultRows({"a@x.io"}), busy));
    EXPECT_EQ(busy.clearAttempts, 1000);
    EXPECT_EQ(busy.setAttempts, 1000);
}

TEST(CopyListviewToClipboard, SurvivesTheListChangingAtEveryYield) {
    const TableRows original = Table(
        {"A", "B"},
        {{{"ann@x.org", "1"}, true}, {{"bob@x.org", "22"}, true}, {{"cy@x.org", "333"}, true}});
    int total = 0;
    FakeClipboard counting;
    // A first run with a counting callback fixes the yield count for this list of three rows and
    // two columns. The measuring pass yields once per cell (6). The copying pass yields once per
    // row (3) and once per cell (6), 15 in all.
    CopyListviewToClipboard(original, counting, [&] { ++total; });
    ASSERT_EQ(total, 6 + 3 + 6);  // a cell each while measuring; a row and its cells while copying
    for (bool clear : {true, false}) {
        for (int at = 1; at <= total; ++at) {
            SCOPED_TRACE(std::string(clear ? "cleared" : "appended") + " at yield " +
                         std::to_string(at));
            TableRows list = original;
            int yields = 0;
            FakeClipboard clipboard;
            // At yield number `at`, and only there, the list is emptied or gains a row. Whatever
            // happens, the copy must not throw, and any text it leaves must end in a whole CRLF
            // line.
            EXPECT_NO_THROW(CopyListviewToClipboard(list, clipboard, [&] {
                if (++yields != at) return;
                if (clear)
                    list.rows.clear();
                else
                    list.rows.push_back({{"dee@x.org", "4444"}, true});
            }));
            EXPECT_TRUE(clipboard.text.empty() || clipboard.text.ends_with("\r\n"));
            // Yields 1 to 6 belong to the measuring pass. Only after them can text already be
            // under way, so any non-empty result must begin with the first row's two cells.
            if (clear && at > 6) {
                // Lines of rows copied before the list was emptied stay whole.
                EXPECT_TRUE(clipboard.text.empty() || clipboard.text.starts_with("ann@x.org\t1"));
            }
        }
    }
}

}  // namespace
}  // namespace corvina::testing
