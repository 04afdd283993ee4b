// The pieces both results writers share: the trap, the optional progress
// display and yield, the line layout and the checks for rows that went away.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"
#include "common/step_trap.h"
#include "output/writer_setup.h"

namespace corvina::detail {

class WriterSteps {
  public:
    WriterSteps(const WriterSetup& setup, std::string procedurePath, std::string_view fileName);

    // Runs one numbered step under the writer's trap.
    template <typename Action>
    bool Step(int number, Action&& action) {
        return trap_.Step(number, std::forward<Action>(action));
    }

    void Yield(int step);
    bool HasProgress() const { return setup_.progress != nullptr; }
    void SetProgressValue(int step, double value);
    void SetProgressCaption(int step, const std::string& caption);
    // With a progress display: yield, the value, the "Writing file: " caption,
    // yield again, as steps firstStep, +2, +4 and +6. Without one: nothing.
    void ShowWritingProgress(int firstStep, double value);
    // "Writing file: " and the file name of the path being written.
    const std::string& WritingCaption() const { return writingCaption_; }
    // The caption after every 1000th row: the above, " (", the row number, ")".
    std::string RowCaption(int row) const;

    // Steps 156/120: creates the file; false (reported) when it cannot be.
    bool Open(int step, std::string_view fileName);
    // Writes one line in the code page, followed by CR LF; false (reported) on failure.
    bool WriteLine(int step, std::string_view line);
    // Completes the file; a failure is reported and the old file stays as it was.
    void Commit(int step);
    // Drops the file: anything not committed is discarded.
    void Release() { target_.reset(); }

    // True once the file was completed and holds the list.
    bool written() const { return written_; }

  private:
    const WriterSetup& setup_;
    StepTrap trap_;
    std::string writingCaption_;
    std::unique_ptr<TextTarget> target_;
    bool written_ = false;
};

// The progress value of row r of a list of m rows: (r + m \ 2000) / m * 100,
// in double precision (the integer part of m / 2000 is added to r).
double RowProgressValue(int row, int rowCount);

// True while row r (1-based) is still part of the list: rows can be removed
// while a writer yields.
inline bool RowStillThere(const ListRows& list, int row) { return row <= list.RowCount(); }
inline bool ColumnStillThere(const ListRows& list, int column) {
    return column <= list.ColumnCount();
}

// The width of column c measured earlier; 0 for a column added since.
inline int WidthOf(const std::vector<int>& widths, int column) {
    return column <= static_cast<int>(widths.size()) ? widths[column - 1] : 0;
}

// Appends a cell, the spaces that fill it to width, and a tab. A cell longer
// than the width (the list changed after measuring) gets no spaces.
void AppendPaddedCell(std::string& line, const std::string& cell, int width);

}  // namespace corvina::detail
