// The file list: its events' wiring, removal of the selected row and "Clear List".
#include <QDropEvent>

#include "app/form1.h"
#include "app/list_control.h"
#include "common/step_trap.h"
#include "platform/file_system.h"

namespace corvina {
namespace {

// The Delete key and a double-click remove the selected row, not the row
// under the pointer. Nothing happens while the window is busy, on an empty
// list, or with no row selected.
void RemoveSelectedRow(const Form1& form, ListControl& list) {
    if (form.IsBusy() || list.RowCount() == 0) return;
    const int row = list.SelectedRow();
    if (row != 0) list.RemoveRow(row);
}

}  // namespace

void Form1::WireFileListCommands() {
    connect(fileList_, &ListControl::keyDown, this,
            [this](int key, Qt::KeyboardModifiers) { ListView1_KeyDown(key); });
    connect(fileList_, &ListControl::rowDoubleClicked, this, [this](int) { ListView1_DblClick(); });
    connect(fileList_, &ListControl::dragOver, this,
            [this](QDragMoveEvent* event) { ListView1_OLEDragOver(event); });
    connect(fileList_, &ListControl::dropped, this, [this](QDropEvent* event) {
        // A drop is answered like the drag over it, then its paths are listed.
        ListView1_OLEDragOver(event);
        if (event->isAccepted()) ListView1_OLEDragDrop(*event->mimeData());
    });
}

const FileSystem& Form1::Files() const { return fileSystem_ ? *fileSystem_ : NativeFileSystem(); }

void Form1::ListView1_KeyDown(int key) {
    // Only the key is looked at: Shift, Ctrl and Alt make no difference.
    if (key == Qt::Key_Delete) RemoveSelectedRow(*this, *fileList_);
}

void Form1::ListView1_DblClick() { RemoveSelectedRow(*this, *fileList_); }

void Form1::PushButton6_Click() {
    RunCommand(
        "in Quillon2021/08/31.Form1.PushButton6_Click ",
        [this](StepTrap& trap) { trap.Step(100, [&] { fileList_->RemoveAllRows(); }); },
        BusyGuard::kIgnoredWhileBusy);
}

}  // namespace corvina
