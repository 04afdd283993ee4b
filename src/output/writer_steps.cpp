/*
 * Runs each piece of a writer's work as a numbered step under its StepTrap, so a failure is
 * reported under the writer's procedure path. Yield and progress steps are skipped when the setup
 * lacks them. WriteLine and Commit use the target that Open created, so they follow a successful
 * Open. written_ turns true only when the commit step succeeds.
 */
#include "output/writer_steps.h"

#include "common/file_name.h"
#include "output/ansi_text.h"

namespace corvina::detail {

WriterSteps::WriterSteps(const WriterSetup& setup, std::string procedurePath,
                         std::string_view fileName)
    : setup_(setup),
      trap_(setup.reporter, std::move(procedurePath)),
      writingCaption_("Writing file: " + std::string(FileNameOfPath(fileName))) {}

void WriterSteps::Yield(int step) {
    if (setup_.yield) Step(step, setup_.yield);
}

void WriterSteps::SetProgressValue(int step, double value) {
    if (setup_.progress) Step(step, [&] { setup_.progress->SetValue(value); });
}

void WriterSteps::SetProgressCaption(int step, const std::string& caption) {
    if (setup_.progress) Step(step, [&] { setup_.progress->SetCaption(caption); });
}

std::string WriterSteps::RowCaption(int row) const {
    return writingCaption_ + " (" + std::to_string(row) + ")";
}

bool WriterSteps::Open(int step, std::string_view fileName) {
    return Step(step, [&] {
        target_ = setup_.open(std::string(fileName));
        // An opener that returns no target is treated like one that throws, so the step is
        // reported as failing.
        if (!target_) throw std::runtime_error("Path not found");
    });
}

bool WriterSteps::WriteLine(int step, std::string_view line) {
    return Step(step, [&] {
        // The line is converted to Windows-1252 before CR LF is added, and the whole line goes out
        // in one Write.
        std::string bytes = ToWindows1252(line);
        bytes.append("\r\n");
        target_->Write(bytes);
    });
}

void WriterSteps::Commit(int step) {
    if (Step(step, [&] { target_->Commit(); })) written_ = true;
}

double RowProgressValue(int row, int rowCount) {
    // Example: row 500 of 4000 gives 4000 / 2000 = 2 by integer division, so (502) / 4000 * 100 =
    // 12.55. The last row gives 4002 / 4000 * 100 = 100.05.
    return static_cast<double>(row + rowCount / 2000) / static_cast<double>(rowCount) * 100.0;
}

void AppendPaddedCell(std::string& line, const std::string& cell, int width) {
    const int length = CharacterCount(cell);
    line.append(cell);
    // Widths count characters, not bytes: the 6-byte "héllo" is 5 characters, so a width of 6 adds
    // one space.
    if (width >= length) line.append(static_cast<size_t>(width - length), ' ');
    line.push_back('\t');
}

void WriterSteps::ShowWritingProgress(int firstStep, double value) {
    // Without a progress display, this method does not yield either.
    if (!HasProgress()) return;
    Yield(firstStep);
    SetProgressValue(firstStep + 2, value);
    SetProgressCaption(firstStep + 4, WritingCaption());
    Yield(firstStep + 6);
}

}  // namespace corvina::detail
