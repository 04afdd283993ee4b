// The results commands: "Save Results As Text File" (PushButton3_Click),
// "Save Results With Comma" (PushButton5_Click), "Copy Results To Clipboard"
// (PushButton8_Click) and "Clear Results" (PushButton9_Click).
#include <QFile>

#include "app/form1.h"
#include "app/list_control.h"
#include "app/progress_display_sink.h"
#include "common/file_exists.h"
#include "common/step_trap.h"
#include "output/clipboard_copy.h"
#include "output/save_comma.h"
#include "app/save_file_target.h"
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

void Form1::PushButton3_Click() {
    try {
        SaveResults("in Quillon2021/08/31.Form1.PushButton3_Click ", SaveListviewProperlySpaced);
    } catch (const WindowClosing&) {
        // Closed during the save: the file was left as it was; the program is ending.
    }
}

void Form1::PushButton5_Click() {
    try {
        SaveResults("in Quillon2021/08/31.Form1.PushButton5_Click ",
                    SaveListviewAsCommaDelimToFile);
    } catch (const WindowClosing&) {
    }
}

// Steps 106 to 116: the results save dialog; the chosen path, "" when cancelled.
std::string Form1::RunResultsSaveDialog(StepTrap& trap) {
    SaveFileRequest request;
    trap.Step(106, [&] { request.fileName.clear(); });
    // No default extension and no overwrite warning from the dialog: the
    // command asks about an existing file itself.
    trap.Step(108, [&] {
        request.defaultExtension.clear();
        request.confirmOverwrite = false;
    });
    trap.Step(110, [&] { request.title = "Save"; });
    trap.Step(112, [&] { request.filters = ResultsFilter(); });
    std::string chosen;
    trap.Step(114, [&] { chosen = dialogs_->ShowSaveFile(request); });
    std::string fileName;
    trap.Step(116, [&] { fileName = chosen; });
    return fileName;
}

void Form1::SaveResults(const char* procedurePath, ResultsWriter writer) {
    StepTrap trap(*errorReport_, procedurePath);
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
        trap.Step(124, [&] { answer = MessageAnswer::kYes; });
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
    try {
        StepTrap trap(*errorReport_, "in Quillon2021/08/31.Form1.PushButton8_Click ");
        trap.Step(106,
                  [&] { CopyListviewToClipboard(*resultList_, *clipboard_, [this] { Yield(); }); });
        trap.Step(108, [&] { ShowMessage(kCopiedMessage); });
    } catch (const WindowClosing&) {
    }
}

void Form1::PushButton9_Click() {
    StepTrap trap(*errorReport_, "in Quillon2021/08/31.Form1.PushButton9_Click ");
    trap.Step(100, [&] { resultList_->RemoveAllRows(); });
}

}  // namespace corvina
