/*
 * Writes an address list as a results file through one of two table writers, chosen by format,
 * with the command line's OutputFile as the writers' only file. The WriterSetup factory wraps that
 * file in an OutputTarget, whatever name it is asked for. OutputTarget and WriterFailures share a
 * readerGone flag, which is set when the output reports OutputClosed. The flag silences further
 * reports and makes WriteResultsFile throw OutputClosed once the writer has returned.
 */
#include "results_file.h"

#include <memory>
#include <stdexcept>

#include "output/save_comma.h"
#include "output/save_spaced.h"
#include "output/table_rows.h"

namespace corvina::cli {
namespace {

// The writers' failures go on to the program's reporter, except the one that
// a reader gone away causes: the program then stops quietly, as it does for
// plain lines.
class WriterFailures : public FailureReporter {
  public:
    explicit WriterFailures(FailureReporter& reporter) : reporter_(reporter) {}
    // Once readerGone is set, every later failure is dropped, so a closed reader produces no
    // message through this reporter.
    void Report(const StepFailure& failure) override {
        if (!readerGone) reporter_.Report(failure);
    }
    bool readerGone = false;

  private:
    FailureReporter& reporter_;
};

// The output as the writers' file.
class OutputTarget : public TextTarget {
  public:
    OutputTarget(OutputFile& output, WriterFailures& failures)
        : output_(output), failures_(failures) {}
    void Write(std::string_view bytes) override {
        Guard([&] { output_.Write(bytes); });
    }
    void Commit() override {
        Guard([&] { output_.Close(); });
    }

  private:
    // Runs a write or close. An OutputClosed is recorded in the shared flag and passed on as a
    // std::runtime_error, so the writer sees an ordinary failure.
    template <typename Action>
    void Guard(Action&& action) {
        try {
            action();
        } catch (const OutputClosed&) {
            failures_.readerGone = true;
            throw std::runtime_error("standard output closed");
        }
    }
    OutputFile& output_;
    WriterFailures& failures_;
};

}  // namespace

bool WriteResultsFile(OutputFormat format, const std::vector<std::string>& addresses,
                      OutputFile& output, FailureReporter& reporter) {
    const TableRows list = ResultRows(addresses);
    WriterFailures failures(reporter);
    WriterSetup setup{failures,
                      [&](const std::string&) -> std::unique_ptr<TextTarget> {
                          return std::make_unique<OutputTarget>(output, failures);
                      },
                      nullptr,
                      {}};
    const bool written = format == OutputFormat::kComma
                             ? SaveListviewAsCommaDelimToFile(list, output.name(), setup)
                             : SaveListviewProperlySpaced(list, output.name(), setup);
    // Checked after the writer returns, so the caller's OutputClosed handling, not the writer's
    // boolean, decides what a vanished reader means.
    if (failures.readerGone) throw OutputClosed();
    return written;
}

}  // namespace corvina::cli
