// "Add EML File(s)" (PushButton1_Click): files chosen in the open-file dialog.
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/list_control.h"
#include "common/collapse_backslashes.h"
#include "common/step_trap.h"
#include "platform/file_system.h"

namespace corvina {
namespace {

constexpr std::size_t kNameBufferSize = 30000;

std::vector<std::string> SplitAtNul(const std::string& answer) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = answer.find('\0', start);
        parts.push_back(answer.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

void Form1::PushButton1_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton1_Click ",
               [this](StepTrap& trap) { AddFiles(trap); });
}

void Form1::AddFiles(StepTrap& trap) {
    OpenFilesRequest request;  // a fresh request: the name box starts empty (step 100)
    // step 102: several files at once, in a name buffer of limited size
    request.multiSelect = true;
    request.nameBufferSize = kNameBufferSize;
    trap.Step(104, [&] { request.title = "Add File(s) - Hold Ctrl to select multiple files"; });
    trap.Step(106, [&] { request.filters = {{"EML Files (*.eml)", "*.eml"}}; });
    std::string answer;
    bool tooMany = false;
    trap.Step(108, [&] {
        try {
            answer = dialogs_->ShowOpenFiles(request);
        } catch (const FileSelectionTooLarge&) {
            tooMany = true;
        }
    });
    if (tooMany) {
        ShowMessage(
            "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" "
            "button.");
        return;
    }
    if (answer.empty()) return;  // step 110: cancelled
    std::vector<std::string> parts;
    trap.Step(112, [&] { parts = SplitAtNul(answer); });

    // One file: its full path, listed exactly as the dialog gave it.
    if (parts.size() == 1) {  // step 114
        std::string path;
        trap.Step(116, [&] { path = parts.at(0); });
        trap.Step(118, [&] { fileList_->AppendRow(QString::fromStdString(path)); });
    }

    // Several files: the folder joined with each name. The tidy-up removes the
    // doubled separator a root folder gives ("/" and "a.eml" make "//a.eml").
    if (parts.size() <= 1) return;  // step 120: not several files
    const char separator = Files().Separator();
    for (std::size_t i = 1; i < parts.size(); ++i) {  // steps 122 to 126, and 134
        std::string path;
        if (!trap.Step(128, [&] { path = parts.at(0) + separator + parts.at(i); })) continue;
        if (!trap.Step(130, [&] { path = CollapseSeparators(path); })) continue;
        trap.Step(132, [&] { fileList_->AppendRow(QString::fromStdString(path)); });
    }
}

}  // namespace corvina
