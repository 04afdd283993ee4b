// The results commands: "Save Results As Text File" (PushButton3_Click),
// "Save Results With Comma" (PushButton5_Click), "Copy Results To Clipboard"
// (PushButton8_Click) and "Clear Results" (PushButton9_Click).
#include <QFile>

#include "app/form1.h"
#include "app/list_control.h"
#include "app/progress_display_sink.h"
#include "app/save_file_target.h"
#include "common/file_exists.h"
#include "common/step_trap.h"
#include "output/clipboard_copy.h"
#include "output/save_comma.h"
#include "output/save_spaced.h"

namespace corvina {
namespace {

// The results filter: "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|".
std::vector<FileFilter> ResultsFilter() {
    return {{"Text Files (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
}

const char* const kCopiedMessage =
    "Results have been copied to the clipboard.\r\r"
    "Click a text area where you normally type and press Ctrl+V to paste the clipboard.";

}  // namespace

// A save ended by closing the window leaves the file as it was.
void Form1::PushButton3_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton3_Click ",
               [this](StepTrap& trap) { SaveResults(trap, SaveListviewProperlySpaced); });
}

void Form1::PushButton5_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton5_Click ",
               [this](StepTrap& trap) { SaveResults(trap, SaveListviewAsCommaDelimToFile); });
}

// Steps 106 to 116: the results save dialog; the chosen path, "" when cancelled.
std::string Form1::RunResultsSaveDialog(StepTrap& trap) {
    SaveFileRequest request;
    request.fileName.clear();  // step 106
    // Step 108: no default extension and no overwrite warning from the dialog:
    // the command asks about an existing file itself.
    request.defaultExtension.clear();
    request.confirmOverwrite = false;
    trap.Step(110, [&] { request.title = "Save"; });
    trap.Step(112, [&] { request.filters = ResultsFilter(); });
    std::string chosen;
    trap.Step(114, [&] { chosen = dialogs_->ShowSaveFile(request); });
    return chosen;  // step 116: the file name
}

void Form1::SaveResults(StepTrap& trap, ResultsWriter writer) {
    const std::string fileName = RunResultsSaveDialog(trap);
    if (fileName.empty()) return;  // step 118: cancelled
    bool exists = false;
    trap.Step(120, [&] {
        exists = FileExists(QFile::encodeName(QString::fromStdString(fileName)).toStdString());
    });
    MessageAnswer answer = MessageAnswer::kNo;
    if (exists) {
        trap.Step(122, [&] {
            answer = ShowMessage("Are you sure you wish to overwrite " + fileName + " ?",
                                 MessageButtons::kYesNo);
        });
    } else {
        answer = MessageAnswer::kYes;  // step 124
    }
    if (answer != MessageAnswer::kYes) return;  // step 126
    trap.Step(128, [&] { SetMousePointer(kBusyPointer); });
    trap.Step(130, [&] {
        ProgressDisplaySink progress(*progress_);
        const WriterSetup setup{*errorReport_, SaveFileOpener(), &progress, [this] { Yield(); }};
        writer(*resultList_, fileName, setup);
    });
    trap.Step(132, [&] { SetMousePointer(kDefaultPointer); });
}

void Form1::PushButton8_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton8_Click ", [this](StepTrap& trap) {
        trap.Step(106,
                  [&] { CopyListviewToClipboard(*resultList_, *clipboard_, [this] { Yield(); }); });
        trap.Step(108, [&] { ShowMessage(kCopiedMessage); });
    });
}

void Form1::PushButton9_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton9_Click ", [this](StepTrap& trap) {
        trap.Step(100, [&] {
            resultList_->RemoveAllRows();
            AttachResultKnowledge(nullptr);  // no row is left for it to tell of
        });
    });
}

}  // namespace corvina
