/*
 * Turns the checked rows of a list into tab-separated text and puts it on the clipboard.
 * MeasureCells first walks each column over every row to find its widest cell in characters.
 * ListClipboardText then pads each checked row's cells to those widths. Both passes call the
 * caller's yield and stop early when rows or columns shrink meanwhile. The clipboard calls retry
 * up to kClipboardAttempts times, and an exception counts as a refusal.
 */
#include "output/clipboard_copy.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "output/ansi_text.h"
#include "output/writer_steps.h"

namespace corvina {
namespace {

using detail::ColumnStillThere;
using detail::RowStillThere;
using detail::WidthOf;

void YieldIfAny(const std::function<void()>& yield) {
    if (yield) yield();
}

std::string CellOf(const ListRows& list, int row, int column) {
    // Column 1 is the row's own text; column j above 1 reads sub-item j - 1, so column 3 reads
    // sub-item 2.
    return column == 1 ? list.RowText(row) : list.SubItemText(row, column - 1);
}

// The width of every column: its longest cell over all rows (headers do not count).
std::vector<int> MeasureCells(const ListRows& list, const std::function<void()>& yield) {
    std::vector<int> widths;
    const int columns = list.ColumnCount();
    // A column that disappears during its inner loop still gets its partial width pushed, then the
    // outer check ends the loop.
    for (int j = 1; j <= columns && ColumnStillThere(list, j); ++j) {
        int width = 0;
        const int rows = list.RowCount();
        for (int i = 1; i <= rows; ++i) {
            YieldIfAny(yield);
            if (!RowStillThere(list, i) || !ColumnStillThere(list, j)) break;
            width = std::max(width, CharacterCount(CellOf(list, i, j)));
        }
        widths.push_back(width);
    }
    return widths;
}

// One attempt of a clipboard operation: an exception counts as a refusal.
template <typename Operation>
bool Attempt(Operation&& operation) {
    try {
        return operation();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void ClearClipboard(Clipboard& clipboard) {
    for (int attempt = 1; attempt <= kClipboardAttempts; ++attempt) {
        // The first success ends the attempts; if every attempt is refused, the function returns
        // without any sign of it.
        if (Attempt([&] { return clipboard.Clear(); })) return;
    }
}

bool SetClipboardText(Clipboard& clipboard, const std::string& text, int format) {
    bool done = false;
    // Attempts end at the first success, so done is true exactly when one attempt succeeded.
    for (int attempt = 1; attempt <= kClipboardAttempts && !done; ++attempt) {
        done = Attempt([&] { return clipboard.SetText(text, format); });
    }
    return done;
}

std::string ListClipboardText(const ListRows& list, const std::function<void()>& yield) {
    const std::vector<int> widths = MeasureCells(list, yield);
    std::string text;
    const int rows = list.RowCount();
    for (int i = 1; i <= rows; ++i) {
        YieldIfAny(yield);
        // Rows removed while the copy yielded end it with the rows read so far.
        if (!RowStillThere(list, i)) break;
        if (!list.RowChecked(i)) continue;
        std::string line;
        bool rowGone = false;
        const int columns = list.ColumnCount();
        for (int j = 1; j <= columns; ++j) {
            YieldIfAny(yield);
            if (!RowStillThere(list, i)) {
                rowGone = true;
                break;
            }
            if (!ColumnStillThere(list, j)) break;
            const std::string cell = CellOf(list, i, j);
            const int length = CharacterCount(cell);
            line.append(cell);
            // Example: a width of 5 and cell "ab" (2 characters) give "ab", three spaces, a tab. A
            // column added after measuring has width 0, so its cells get no padding.
            if (WidthOf(widths, j) >= length) line.append(WidthOf(widths, j) - length, ' ');
            line.push_back('\t');
        }
        if (rowGone) break;
        // The tab after the last cell goes, then the padding before it. A
        // line never loses more than its own characters.
        if (!line.empty() && line.back() == '\t') line.pop_back();
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text.append(line);
        text.append("\r\n");
    }
    return text;
}

void CopyListviewToClipboard(const ListRows& list, Clipboard& clipboard,
                             const std::function<void()>& yield) {
    // An empty list returns before the clipboard is cleared, so the clipboard keeps its old
    // content.
    if (list.RowCount() == 0) return;
    const std::string text = ListClipboardText(list, yield);
    // The clipboard is cleared before the text is set; the result of setting it is not checked
    // here.
    ClearClipboard(clipboard);
    SetClipboardText(clipboard, text, 0);
}

}  // namespace corvina
