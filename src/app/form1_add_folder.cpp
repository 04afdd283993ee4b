// "Add All EML File(s) In Folder" (PushButton4_Click): the folder browser,
// then every .eml file of the chosen folder and the folders below it.
#include <string>
#include <string_view>
#include <utility>

#include "app/form1.h"
#include "app/list_control.h"
#include "app/settings_store.h"
#include "common/step_trap.h"
#include "intake/folder_files.h"

namespace corvina {

void Form1::PushButton4_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton4_Click ",
               [this](StepTrap& trap) { AddAllInFolder(trap); });
}

void Form1::AddAllInFolder(StepTrap& trap) {
    const std::string_view extension = "eml";  // step 100
    if (extension.empty()) return;             // step 102
    trap.Step(104, [&] {
        SettingsStore::Write(QStringLiteral("Extension"),
                             QString::fromUtf8(extension.data(), extension.size()));
    });
    std::string folder;
    trap.Step(106, [&] {
        FolderBrowseRequest request;
        request.prompt = "Please select folder:";
        request.initialFolder =
            SettingsStore::Read(QStringLiteral("LastFolder"), QString()).toStdString();
        folder = dialogs_->BrowseForFolder(request);
    });
    if (folder.empty()) return;                    // step 108: cancelled
    const std::string chosen = std::move(folder);  // step 333
    trap.Step(334, [&] {
        SettingsStore::Write(QStringLiteral("LastFolder"), QString::fromStdString(chosen));
    });
    trap.Step(110, [&] { SetMousePointer(kBusyPointer); });

    // Steps 112 to 130: the scan, then each folder's files. Failures of the
    // scan itself name the scan; those of listing a folder's files or reading
    // a file's attributes (steps 120 and 128) belong to this handler.
    ScanHooks hooks;
    hooks.yield = [this] { Yield(); };
    hooks.reporter = errorReport_.get();
    hooks.callerTrap = &trap;
    const std::string pattern = PatternForExtension(extension);
    trap.Step(114, [&] {
        ForEachFileToAdd(Files(), chosen, pattern, hooks, [&](const std::string& path) {
            // The row keeps the path's bytes: a name that is not valid UTF-8 still opens.
            trap.Step(128, [&] { fileList_->AppendPathRow(QByteArray::fromStdString(path)); });
            // Tens of thousands of files are listed in one go: the window keeps
            // answering (the yield runs the event loop once per time slice).
            Yield();
        });
    });
    trap.Step(132, [&] { SetMousePointer(kDefaultPointer); });
}

}  // namespace corvina
