// The table of Form1's controls: names, captions, places in twips, handlers and
// shortcuts, in tab order.
#include "app/form1_controls.h"

#include "app/form1.h"

namespace corvina {
namespace {

using enum ControlKind;

// clang-format off
// Captions are marked for translation in the window's context; Form1 translates them.
constexpr std::array<ControlRow, kControlCount> kControls = {{
    // id                       kind           object name
    //   caption
    //   left, top, width, height     click handler                 shortcut
    {Control::kFileList,         kList,         "ListView1",
     nullptr,
     {120,  630, 7800, 2535}, nullptr,                      nullptr},
    {Control::kAddFiles,         kPushButton,   "PushButton1",
     QT_TRANSLATE_NOOP("corvina::Form1", "Add EML File(s)"),
     {120, 3250, 3840, 405}, &Form1::PushButton1_Click,    "Ctrl+O"},
    {Control::kAddFolder,        kPushButton,   "PushButton4",
     QT_TRANSLATE_NOOP("corvina::Form1", "Add All EML File(s) In Folder"),
     {4080, 3250, 3840, 405}, &Form1::PushButton4_Click,    "Ctrl+Shift+O"},
    {Control::kClearList,        kPushButton,   "PushButton6",
     QT_TRANSLATE_NOOP("corvina::Form1", "Clear List"),
     {120, 3760, 3840, 405}, &Form1::PushButton6_Click,    nullptr},
    {Control::kLoadSamples,      kPushButton,   "PushButton7",
     QT_TRANSLATE_NOOP("corvina::Form1", "Load Sample/Example Files"),
     {4080, 3760, 3840, 405}, &Form1::PushButton7_Click,    nullptr},
    {Control::kProgressBar,      kProgressBar,  "ProgressBar1",
     nullptr,
     {120, 7750, 7800, 405}, nullptr,                      nullptr},
    {Control::kStartExtracting,  kPushButton,   "PushButton2",
     QT_TRANSLATE_NOOP("corvina::Form1", "Start Extracting"),
     {120, 4270, 7800, 405}, &Form1::PushButton2_Click,    "F5"},
    {Control::kResultList,       kList,         "ListView2",
     nullptr,
     {120, 4780, 7800, 1845}, nullptr,                      nullptr},
    {Control::kSaveAsText,       kPushButton,   "PushButton3",
     QT_TRANSLATE_NOOP("corvina::Form1", "Save Results As Text File"),
     {120, 6720, 3840, 405}, &Form1::PushButton3_Click,    "Ctrl+S"},
    {Control::kSaveWithComma,    kPushButton,   "PushButton5",
     QT_TRANSLATE_NOOP("corvina::Form1", "Save Results With Comma"),
     {4080, 6720, 3840, 405}, &Form1::PushButton5_Click,    "Ctrl+Shift+S"},
    {Control::kClearResults,     kPushButton,   "PushButton9",
     QT_TRANSLATE_NOOP("corvina::Form1", "Clear Results"),
     {4080, 7230, 3840, 405}, &Form1::PushButton9_Click,    nullptr},
    {Control::kCopyResults,      kPushButton,   "PushButton8",
     QT_TRANSLATE_NOOP("corvina::Form1", "Copy Results To Clipboard"),
     {120, 7230, 3840, 405}, &Form1::PushButton8_Click,    "Ctrl+Shift+C"},
    {Control::kHelp,             kPushButton,   "PushButton10",
     QT_TRANSLATE_NOOP("corvina::Form1", "Help"),
     {120,  120, 7800, 405}, &Form1::PushButton10_Click,   "F1"},
}};
// clang-format on

// Looking a control up by its id indexes the table, so row i must hold id i.
constexpr bool RowsFollowTheirIds() {
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (static_cast<std::size_t>(kControls[i].id) != i) return false;
    return true;
}
static_assert(RowsFollowTheirIds(), "the table's rows are out of step with Control");

}  // namespace

const std::array<ControlRow, kControlCount>& Form1Controls() { return kControls; }

}  // namespace corvina
