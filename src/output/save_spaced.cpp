#include "output/save_spaced.h"

#include <algorithm>
#include <vector>

#include "output/ansi_text.h"
#include "output/writer_steps.h"

namespace corvina {
namespace {

using detail::AppendPaddedCell;
using detail::ColumnStillThere;
using detail::RowStillThere;
using detail::WidthOf;
using detail::WriterSteps;

// Steps 110 to 140: the width of each column over its header and all rows.
std::vector<int> MeasureColumns(WriterSteps& run, const ListRows& list) {
    std::vector<int> widths;
    int columns = 0;
    run.Step(112, [&] { columns = list.ColumnCount(); });
    for (int c = 1; c <= columns && ColumnStillThere(list, c); ++c) {
        int width = 0;
        run.Step(116, [&] { width = std::max(width, CharacterCount(list.HeaderText(c))); });
        int rows = 0;
        run.Step(120, [&] { rows = list.RowCount(); });
        for (int r = 1; r <= rows; ++r) {
            run.Yield(122);
            if (!RowStillThere(list, r)) break;  // rows removed meanwhile
            if (c == 1) {
                run.Step(126, [&] { width = std::max(width, CharacterCount(list.RowText(r))); });
            } else {
                run.Step(130, [&] {
                    width = std::max(width, CharacterCount(list.SubItemText(r, c - 1)));
                });
            }
        }
        run.Step(136, [&] { widths.push_back(width); });
    }
    return widths;
}

// Steps 158 to 170: the header line. False when it could not be written.
bool WriteHeader(WriterSteps& run, const ListRows& list, const std::vector<int>& widths) {
    std::string line;
    int columns = 0;
    run.Step(158, [&] { columns = list.ColumnCount(); });
    for (int c = 1; c <= columns; ++c) {
        run.Yield(160);
        if (!ColumnStillThere(list, c)) break;
        run.Step(162, [&] { AppendPaddedCell(line, list.HeaderText(c), WidthOf(widths, c)); });
    }
    return run.WriteLine(170, line);
}

// Steps 182 to 224: one line per checked row. False when a line could not be written.
bool WriteCheckedRows(WriterSteps& run, const ListRows& list, const std::vector<int>& widths) {
    int rows = 0;
    run.Step(182, [&] { rows = list.RowCount(); });
    for (int r = 1; r <= rows; ++r) {
        run.Yield(184);
        // A row removed while the writer yielded ends the rows: the ones after
        // it have moved up or are gone too.
        if (!RowStillThere(list, r)) return true;
        bool checked = false;
        run.Step(188, [&] { checked = list.RowChecked(r); });
        if (!checked) continue;
        std::string line;
        int columns = 0;
        run.Step(190, [&] { columns = list.ColumnCount(); });
        for (int c = 1; c <= columns; ++c) {
            run.Yield(192);
            if (!RowStillThere(list, r)) return true;
            if (!ColumnStillThere(list, c)) break;
            if (c == 1) {
                run.Step(196, [&] { AppendPaddedCell(line, list.RowText(r), WidthOf(widths, 1)); });
            } else {
                run.Step(202, [&] {
                    AppendPaddedCell(line, list.SubItemText(r, c - 1), WidthOf(widths, c));
                });
            }
        }
        if (run.HasProgress()) {
            run.Yield(212);
            const int total = list.RowCount();
            if (total > 0) run.SetProgressValue(214, detail::RowProgressValue(r, total));
            if (r % 1000 == 0) run.SetProgressCaption(218, run.RowCaption(r));
            run.Yield(220);
        }
        if (!run.WriteLine(222, line)) return false;
    }
    return true;
}

}  // namespace

bool SaveListviewProperlySpaced(const ListRows& list, const std::string& fileName,
                                const WriterSetup& setup) {
    WriterSteps run(setup, kSaveListProcedure, fileName);
    run.ShowWritingProgress(102, 1);
    const std::vector<int> widths = MeasureColumns(run, list);
    run.ShowWritingProgress(144, 10);
    // A file that cannot be created or written ends the writer after its one
    // report; the progress display is still put back to idle.
    if (run.Open(156, fileName) && WriteHeader(run, list, widths)) {
        run.ShowWritingProgress(174, 20);
        if (WriteCheckedRows(run, list, widths)) {
            run.SetProgressValue(228, 100);
            run.SetProgressCaption(230, "Done.");
            run.Commit(232);
        }
    }
    run.Release();
    run.SetProgressValue(240, 0);
    run.SetProgressCaption(242, "Progress Bar");
    return run.written();
}

}  // namespace corvina
