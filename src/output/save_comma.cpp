#include "output/save_comma.h"

#include "output/writer_steps.h"

namespace corvina {
namespace {

using detail::ColumnStillThere;
using detail::RowStillThere;
using detail::WriterSteps;

// Steps 122 to 132: the header line, only for lists of more than one column.
bool WriteHeader(WriterSteps& run, const ListRows& list) {
    int columns = 0;
    run.Step(122, [&] { columns = list.ColumnCount(); });
    if (columns <= 1) return true;
    std::string line;
    run.Step(126, [&] { columns = list.ColumnCount(); });
    for (int c = 1; c <= columns; ++c) {
        run.Step(128, [&] {
            line.append(list.HeaderText(c));
            line.push_back(',');
        });
    }
    return run.WriteLine(132, line);
}

// True when a checked row follows row r among the rows the list holds now: the
// comma after a one-column row says another line comes.
bool CheckedRowFollows(const ListRows& list, int r) {
    const int rows = list.RowCount();
    for (int later = r + 1; later <= rows; ++later) {
        if (list.RowChecked(later)) return true;
    }
    return false;
}

// Steps 134 to 174: one line per checked row. False when a line could not be written.
bool WriteRows(WriterSteps& run, const ListRows& list) {
    int rows = 0;
    run.Step(134, [&] { rows = list.RowCount(); });
    for (int r = 1; r <= rows; ++r) {
        run.Yield(136);
        if (run.HasProgress()) {
            run.Yield(140);
            const int total = list.RowCount();
            if (total > 0) run.SetProgressValue(142, detail::RowProgressValue(r, total));
            if (r % 1000 == 0) run.SetProgressCaption(146, run.RowCaption(r));
            run.Yield(148);
        }
        // A row removed while the writer yielded ends the rows: the ones after
        // it have moved up or are gone too.
        if (!RowStillThere(list, r)) return true;
        bool checked = false;
        run.Step(150, [&] { checked = list.RowChecked(r); });
        if (!checked) continue;
        std::string line;
        int columns = 0;
        run.Step(152, [&] { columns = list.ColumnCount(); });
        for (int c = 1; c <= columns && ColumnStillThere(list, c); ++c) {
            if (c == 1) {
                run.Step(156, [&] { line.append(list.RowText(r)); });
            } else {
                run.Step(158, [&] { line.append(list.SubItemText(r, c - 1)); });
            }
            if (c != list.ColumnCount()) line.push_back(',');
        }
        if (list.ColumnCount() <= 1) {
            bool more = false;
            run.Step(168, [&] { more = CheckedRowFollows(list, r); });
            if (more) line.push_back(',');
        }
        if (!run.WriteLine(172, line)) return false;
    }
    return true;
}

}  // namespace

bool SaveListviewAsCommaDelimToFile(const ListRows& list, const std::string& fileName,
                                    const WriterSetup& setup) {
    WriterSteps run(setup, kSaveCommaProcedure, fileName);
    run.ShowWritingProgress(110, 1);
    // As in the spaced writer: one report for a file that cannot be created or
    // written, the old file kept, the progress display put back to idle.
    if (run.Open(120, fileName) && WriteHeader(run, list) && WriteRows(run, list)) {
        run.SetProgressValue(178, 100);
        run.SetProgressCaption(180, "Done.");
        run.Commit(182);
    }
    run.Release();
    run.SetProgressValue(190, 0);
    run.SetProgressCaption(192, "Progress Bar");
    return run.written();
}

}  // namespace corvina
