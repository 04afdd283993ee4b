// The main window's controls: their ids and the one table the window is built from.
#pragma once

#include <array>
#include <cstddef>

namespace corvina {

class Form1;

// The controls of Form1 in tab order; an id's value is the control's place in it.
enum class Control {
    kFileList,         // ListView1
    kAddFiles,         // PushButton1
    kAddFolder,        // PushButton4
    kClearList,        // PushButton6
    kLoadSamples,      // PushButton7
    kProgressBar,      // ProgressBar1
    kStartExtracting,  // PushButton2
    kResultList,       // ListView2
    kSaveAsText,       // PushButton3
    kSaveWithComma,    // PushButton5
    kClearResults,     // PushButton9
    kCopyResults,      // PushButton8
    kHelp,             // PushButton10
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::kHelp) + 1;

enum class ControlKind { kList, kProgressBar, kPushButton };

// A rectangle in twips: left, top, width, height.
struct TwipsBox {
    int left, top, width, height;
};

// One control of the window. Rows are in tab order.
struct ControlRow {
    Control id;
    ControlKind kind;
    const char* objectName;
    const char* caption;  // a push button's text (translatable); null for the others
    TwipsBox position;
    void (Form1::*click)();  // a push button's handler; null for the others
    // A push button's keyboard shortcut in QKeySequence's portable text; null
    // for none. It leaves the caption as it is; the button's tooltip names it.
    const char* shortcut;
};

// Every control of the window, row i holding the control whose id has value i.
const std::array<ControlRow, kControlCount>& Form1Controls();

}  // namespace corvina
