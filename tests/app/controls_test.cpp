// The window's controls as a person meets them: names, captions, places, the
// Tab key's walk through them and the command each push button runs, clicked
// or by its shortcut.
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <functional>

#include "app/twips.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

struct ControlRow {
    Control id;
    const char* name;
    const char* caption;           // a button's text, the progress bar's idle caption
    int left, top, width, height;  // twips
    bool tabStop;                  // the Tab key stops here
    // What a click does to the prepared window (see ClickTrace); push buttons only.
    const char* click;
    // The keys that press the button as a click does, as its tooltip names them.
    QKeyCombination keys = {};
    const char* keysText = nullptr;
};

// The window's controls, in tab order.
const ControlRow kControls[] = {
    {Control::kFileList, "ListView1", "", 120, 630, 7800, 2535, true, ""},
    {Control::kAddFiles, "PushButton1", "Add EML File(s)", 120, 3250, 3840, 405, true,
     "open dialog \"Add File(s) - Hold Ctrl to select multiple files\"", Qt::CTRL | Qt::Key_O,
     "Ctrl+O"},
    {Control::kAddFolder, "PushButton4", "Add All EML File(s) In Folder", 4080, 3250, 3840, 405,
     true, "folder browser \"Please select folder:\"", Qt::CTRL | Qt::SHIFT | Qt::Key_O,
     "Ctrl+Shift+O"},
    {Control::kClearList, "PushButton6", "Clear List", 120, 3760, 3840, 405, true, "files 1 -> 0"},
    {Control::kLoadSamples, "PushButton7", "Load Sample/Example Files", 4080, 3760, 3840, 405, true,
     "message \"Would you like this software to open the ...\""},
    {Control::kProgressBar, "ProgressBar1", "Progress Bar", 120, 7750, 7800, 405, false, ""},
    {Control::kStartExtracting, "PushButton2", "Start Extracting", 120, 4270, 7800, 405, true,
     "message \"Done\"; results ann@x.org, bob@y.org", Qt::Key_F5, "F5"},
    {Control::kResultList, "ListView2", "", 120, 4780, 7800, 1845, true, ""},
    {Control::kSaveAsText, "PushButton3", "Save Results As Text File", 120, 6720, 3840, 405, true,
     "save dialog \"Save\"; wrote \"Results  \\t\\r\\nann@x.org\\t\\r\\n\"", Qt::CTRL | Qt::Key_S,
     "Ctrl+S"},
    {Control::kSaveWithComma, "PushButton5", "Save Results With Comma", 4080, 6720, 3840, 405, true,
     "save dialog \"Save\"; wrote \"ann@x.org\\r\\n\"", Qt::CTRL | Qt::SHIFT | Qt::Key_S,
     "Ctrl+Shift+S"},
    {Control::kClearResults, "PushButton9", "Clear Results", 4080, 7230, 3840, 405, true,
     "results none"},
    {Control::kCopyResults, "PushButton8", "Copy Results To Clipboard", 120, 7230, 3840, 405, true,
     "message \"Results have been copied to the clipboard.\"", Qt::CTRL | Qt::SHIFT | Qt::Key_C,
     "Ctrl+Shift+C"},
    {Control::kHelp, "PushButton10", "Help", 120, 120, 7800, 405, true,
     "message \"Questions? Please contact Team Tallowmere at ...\"", Qt::Key_F1, "F1"},
};

bool IsPushButton(const ControlRow& row) { return std::string_view(row.name).starts_with("Push"); }

// Bytes as a C string literal would spell them, so a trace stays on one line.
std::string Escaped(QByteArray bytes) {
    return bytes.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t").toStdString();
}

// The first line of a message, cut after at most 45 characters at a space.
std::string Gist(const std::string& text) {
    std::string line = text.substr(0, text.find('\r'));
    if (line.size() > 45) line = line.substr(0, line.rfind(' ', 45)) + " ...";
    return line;
}

class ControlsTest : public Form1Test {
  protected:
    // A window with one mail file listed and one ticked result, so that every
    // push button leaves a trace of its own.
    Form1& MakePreparedForm() {
        const QString mail = WriteDataFile("a.eml", "bob@y.org");
        Form1& form = MakeForm();
        form.fileList()->AppendRow(mail);
        form.resultList()->AppendRow(QStringLiteral("ann@x.org"), true);
        dialogs_->saveAnswers.push_back(dataFolder_.filePath("saved").toStdString());
        return form;
    }

    // What a press on the prepared window did, as its user sees it: the
    // dialogs and messages shown, the lists where they changed, the file saved.
    std::string Trace(const std::function<void()>& press) {
        press();
        std::vector<std::string> seen;
        for (const OpenFilesRequest& request : dialogs_->openRequests)
            seen.push_back("open dialog \"" + request.title + "\"");
        for (const FolderBrowseRequest& request : dialogs_->browseRequests)
            seen.push_back("folder browser \"" + request.prompt + "\"");
        for (const SaveFileRequest& request : dialogs_->saveRequests)
            seen.push_back("save dialog \"" + request.title + "\"");
        for (const MessageBoxRequest& shown : dialogs_->shown)
            seen.push_back("message \"" + Gist(shown.text) + "\"");
        const int files = form_->fileList()->RowCount();
        if (files != 1) seen.push_back("files 1 -> " + std::to_string(files));
        const QStringList results = Rows(*form_->resultList());
        if (results != QStringList{"ann@x.org"}) {
            seen.push_back("results " + (results.isEmpty() ? QStringLiteral("none")
                                                           : results.join(QStringLiteral(", ")))
                                            .toStdString());
        }
        QFile saved(dataFolder_.filePath("saved"));
        if (saved.open(QIODevice::ReadOnly))
            seen.push_back("wrote \"" + Escaped(saved.readAll()) + "\"");

        std::string trace;
        for (const std::string& part : seen) trace += (trace.empty() ? "" : "; ") + part;
        return trace;
    }
};

TEST_F(ControlsTest, ControlsHaveTheirNamesCaptionsPositionsFontsAndFocusChain) {
    Form1& form = MakeForm();
    std::vector<QWidget*> inTabOrder;
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        auto* widget = form.findChild<QWidget*>(row.name);
        ASSERT_NE(widget, nullptr);
        inTabOrder.push_back(widget);
        EXPECT_EQ(widget->geometry(), QRect(TwipsToPixels(row.left), TwipsToPixels(row.top),
                                            TwipsToPixels(row.width), TwipsToPixels(row.height)));
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(button->text(), row.caption);
            EXPECT_EQ(button->font().family(), "Arial");
            EXPECT_EQ(button->font().pointSizeF(), 11.25);
            EXPECT_TRUE(button->font().bold());
        } else if (auto* progress = qobject_cast<ProgressDisplay*>(widget)) {
            EXPECT_EQ(progress->Caption(), row.caption);
        }
    }
    // The focus chain visits the controls in the table's order.
    for (size_t i = 0; i + 1 < inTabOrder.size(); ++i) {
        QWidget* next = inTabOrder[i]->nextInFocusChain();
        while (next->parentWidget() != &form) next = next->nextInFocusChain();
        EXPECT_EQ(next->objectName(), kControls[i + 1].name) << "after " << kControls[i].name;
    }
    // Every control lies inside the client area.
    for (QWidget* widget : inTabOrder) EXPECT_TRUE(form.rect().contains(widget->geometry()));
}

// The Tab key walks the controls in tab order and wraps round; Shift+Tab walks
// back. The progress bar takes no focus, so the keys pass over it.
TEST_F(ControlsTest, TabAndShiftTabWalkTheControlsInTabOrder) {
    Form1& form = MakeForm();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QStringList stops;
    for (const ControlRow& row : kControls)
        if (row.tabStop) stops << row.name;
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), stops.front());  // focus on showing

    QStringList forward = {QApplication::focusWidget()->objectName()};
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(forward, stops + QStringList{stops.front()});

    QStringList backward = {QApplication::focusWidget()->objectName()};
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << QApplication::focusWidget()->objectName();
    }
    QStringList reversed(stops.rbegin(), stops.rend());
    EXPECT_EQ(backward, QStringList{stops.front()} + reversed);
}

// Each push button, clicked on a window prepared the same way, runs its own
// command and no other.
TEST_F(ControlsTest, EachButtonRunsItsCommand) {
    for (const ControlRow& row : kControls) {
        if (!IsPushButton(row)) continue;
        SCOPED_TRACE(row.name);
        dialogs_ = std::make_shared<RecordingDialogs>();
        QFile::remove(dataFolder_.filePath("saved"));
        Form1& form = MakePreparedForm();
        auto* button = form.findChild<QPushButton*>(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(Trace([&] { QTest::mouseClick(button, Qt::LeftButton); }), row.click);
    }
}

// A button's shortcut does what its click does, wherever the focus is, and
// leaves the caption alone; the tooltip and a screen reader name the keys.
TEST_F(ControlsTest, EachShortcutRunsItsButtonsCommand) {
    for (const ControlRow& row : kControls) {
        if (!IsPushButton(row)) continue;
        SCOPED_TRACE(row.name);
        Form1& shown = MakeForm();
        auto* button = shown.findChild<QPushButton*>(row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), row.caption);
        if (!row.keysText) {
            EXPECT_TRUE(button->shortcut().isEmpty());
            EXPECT_EQ(button->toolTip(), "");
            continue;
        }
        EXPECT_EQ(button->toolTip(), QStringLiteral("%1 (%2)").arg(row.caption, row.keysText));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        EXPECT_EQ(accessible->actionInterface()->keyBindingsForAction(
                      QAccessibleActionInterface::pressAction()),
                  QStringList{row.keysText});

        for (const char* focused : {"ListView1", "ListView2", "PushButton10"}) {
            SCOPED_TRACE(focused);
            dialogs_ = std::make_shared<RecordingDialogs>();
            QFile::remove(dataFolder_.filePath("saved"));
            Form1& form = MakePreparedForm();
            form.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            form.findChild<QWidget*>(focused)->setFocus();
            auto* pressed = form.findChild<QPushButton*>(row.name);
            QSignalSpy clicks(pressed, &QPushButton::clicked);
            EXPECT_EQ(Trace([&] {
                          QTest::keyClick(QApplication::focusWidget(), row.keys.key(),
                                          row.keys.keyboardModifiers());
                          EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() > 0; }));
                      }),
                      row.click);
            EXPECT_EQ(clicks.count(), 1);
            EXPECT_EQ(pressed->text(), row.caption);
        }
    }
}

// The named ids reach the controls they name.
TEST_F(ControlsTest, NamedIdsReachTheirControls) {
    Form1& form = MakeForm();
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        QPushButton* button = form.pushButton(row.id);
        if (IsPushButton(row)) {
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->objectName(), row.name);
        } else {
            EXPECT_EQ(button, nullptr);
        }
    }
}

}  // namespace
}  // namespace corvina::testing
