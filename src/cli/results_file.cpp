#include "results_file.h"

#include <memory>
#include <stdexcept>

#include "common/dialogs.h"
#include "output/save_comma.h"
#include "output/save_spaced.h"
#include "output/table_rows.h"

namespace corvina::cli {
namespace {

// The writers report a failing step through Dialogs; here the failure comes
// back in the outcome and is printed as the program's own message instead.
class NoDialogs : public Dialogs {
  public:
    MessageAnswer ShowMessage(const MessageBoxRequest&) override { return MessageAnswer::kOk; }
    std::string ShowSaveFile(const SaveFileRequest&) override { return std::string(); }
};

// The output as the writers' file. A reader that went away is remembered, so
// the program can stop quietly as it does for plain lines.
class OutputTarget : public TextTarget {
  public:
    OutputTarget(OutputFile& output, bool& readerGone) : output_(output), readerGone_(readerGone) {}
    void Write(std::string_view bytes) override {
        Guard([&] { output_.Write(bytes); });
    }
    void Commit() override {
        Guard([&] { output_.Close(); });
    }

  private:
    template <typename Action>
    void Guard(Action&& action) {
        try {
            action();
        } catch (const OutputClosed&) {
            readerGone_ = true;
            throw std::runtime_error("standard output closed");
        }
    }
    OutputFile& output_;
    bool& readerGone_;
};

}  // namespace

void WriteResultsFile(OutputFormat format, const std::vector<std::string>& addresses,
                      OutputFile& output) {
    const TableRows list = ResultRows(addresses);
    NoDialogs dialogs;
    bool readerGone = false;
    WriterSetup setup{dialogs,
                      [&](const std::string&) -> std::unique_ptr<TextTarget> {
                          return std::make_unique<OutputTarget>(output, readerGone);
                      },
                      nullptr,
                      {}};
    const WriteOutcome outcome = format == OutputFormat::kComma
                                     ? SaveListviewAsCommaDelimToFile(list, output.name(), setup)
                                     : SaveListviewProperlySpaced(list, output.name(), setup);
    if (readerGone) throw OutputClosed();
    if (!outcome.written) throw std::runtime_error(outcome.error);
}

}  // namespace corvina::cli
