// The table of Form1's controls: names, captions, places in twips and handlers, in tab order.
#include "app/form1_controls.h"

#include "app/form1.h"

namespace corvina {
namespace {

using enum ControlKind;

// clang-format off
constexpr std::array<ControlRow, kControlCount> kControls = {{
    // id                       kind           object name      caption
    //   left, top, width, height                click handler
    {Control::kFileList,        kList,         "ListView1",     nullptr,
     {120,  630, 7800, 2535},                    nullptr},
    {Control::kAddFiles,        kPushButton,   "PushButton1",   "Add EML File(s)",
     {120, 3250, 3840, 405},                     &Form1::PushButton1_Click},
    {Control::kAddFolder,       kPushButton,   "PushButton4",   "Add All EML File(s) In Folder",
     {4080, 3250, 3840, 405},                    &Form1::PushButton4_Click},
    {Control::kClearList,       kPushButton,   "PushButton6",   "Clear List",
     {120, 3760, 3840, 405},                     &Form1::PushButton6_Click},
    {Control::kLoadSamples,     kPushButton,   "PushButton7",   "Load Sample/Example Files",
     {4080, 3760, 3840, 405},                    &Form1::PushButton7_Click},
    {Control::kProgressBar,     kProgressBar,  "ProgressBar1",  nullptr,
     {120, 7750, 7800, 405},                     nullptr},
    {Control::kStartExtracting, kPushButton,   "PushButton2",   "Start Extracting",
     {120, 4270, 7800, 405},                     &Form1::PushButton2_Click},
    {Control::kResultList,      kList,         "ListView2",     nullptr,
     {120, 4780, 7800, 1845},                    nullptr},
    {Control::kSaveAsText,      kPushButton,   "PushButton3",   "Save Results As Text File",
     {120, 6720, 3840, 405},                     &Form1::PushButton3_Click},
    {Control::kSaveWithComma,   kPushButton,   "PushButton5",   "Save Results With Comma",
     {4080, 6720, 3840, 405},                    &Form1::PushButton5_Click},
    {Control::kClearResults,    kPushButton,   "PushButton9",   "Clear Results",
     {4080, 7230, 3840, 405},                    &Form1::PushButton9_Click},
    {Control::kCopyResults,     kPushButton,   "PushButton8",   "Copy Results To Clipboard",
     {120, 7230, 3840, 405},                     &Form1::PushButton8_Click},
    {Control::kHelp,            kPushButton,   "PushButton10",  "Help",
     {120,  120, 7800, 405},                     &Form1::PushButton10_Click},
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
