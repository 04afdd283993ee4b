// The window after Form_Load, "Help", the skin and the hand pointer.
#include <QBuffer>
#include <QImage>
#include <QProgressBar>

#include "app/twips.h"
#include "common/contact.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

struct ControlRow {
    const char* name;
    const char* caption;
    int left, top, width, height;  // twips
};

// The window's controls, in tab order.
const ControlRow kControls[] = {
    {"ListView1", "", 120, 630, 7800, 2535},
    {"PushButton1", "Add EML File(s)", 120, 3250, 3840, 405},
    {"PushButton4", "Add All EML File(s) In Folder", 4080, 3250, 3840, 405},
    {"PushButton6", "Clear List", 120, 3760, 3840, 405},
    {"PushButton7", "Load Sample/Example Files", 4080, 3760, 3840, 405},
    {"ProgressBar1", "Progress Bar", 120, 7750, 7800, 405},
    {"PushButton2", "Start Extracting", 120, 4270, 7800, 405},
    {"ListView2", "", 120, 4780, 7800, 1845},
    {"PushButton3", "Save Results As Text File", 120, 6720, 3840, 405},
    {"PushButton5", "Save Results With Comma", 4080, 6720, 3840, 405},
    {"PushButton9", "Clear Results", 4080, 7230, 3840, 405},
    {"PushButton8", "Copy Results To Clipboard", 120, 7230, 3840, 405},
    {"PushButton10", "Help", 120, 120, 7800, 405},
};

TEST_F(Form1Test, StartsWithCaptionTitleColumnsAndIdleProgress) {
    Form1& form = MakeForm();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Corvina");
    EXPECT_EQ(form.applicationTitle(), "Corvina");
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(form.size(), QSize(536, 551));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(form.isSkinned());
    EXPECT_EQ(form.styleSheet(), "");
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_TRUE(form.font().bold());
    EXPECT_EQ(form.font().pointSizeF(), 9.0);
    EXPECT_EQ(form.MousePointer(), 0);
    EXPECT_FALSE(form.IsBusy());
    EXPECT_FALSE(form.hasCustomPointerImage());

    ListControl& files = *form.fileList();
    ListControl& results = *form.resultList();
    EXPECT_EQ(files.ColumnCount(), 1);
    EXPECT_EQ(files.Header(1), "EML Files");
    EXPECT_EQ(files.HeaderText(1), "EML Files");
    EXPECT_EQ(files.FirstColumnWidthPixels(), 466);
    EXPECT_EQ(results.ColumnCount(), 1);
    EXPECT_EQ(results.Header(1), "Results");
    EXPECT_EQ(results.FirstColumnWidthPixels(), 466);
    EXPECT_EQ(files.RowCount(), 0);
    EXPECT_EQ(results.RowCount(), 0);
    EXPECT_EQ(files.toolTip(),
              "Drag and drop files here. Double-click item to remove it. Move | line to right "
              "and out of window to reveal full names.");
    EXPECT_EQ(results.toolTip(),
              "Double-click item to remove it. Move | line to right and out of window to reveal "
              "full names.");
    EXPECT_TRUE(files.acceptDrops());
    EXPECT_FALSE(results.acceptDrops());
    EXPECT_EQ(files.font().pointSizeF(), 9.0);
    EXPECT_TRUE(files.font().bold());

    ProgressDisplay& progress = *form.progressDisplay();
    EXPECT_EQ(progress.value(), 0);
    EXPECT_EQ(progress.minimum(), 0);
    EXPECT_EQ(progress.maximum(), 100);
    EXPECT_EQ(progress.Caption(), "Progress Bar");
}

TEST_F(Form1Test, ControlsHaveTheirNamesCaptionsPositionsFontsAndTabOrder) {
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
        }
    }
    // The focus chain visits the controls in the table's order.
    for (size_t i = 0; i + 1 < inTabOrder.size(); ++i) {
        QWidget* next = inTabOrder[i]->nextInFocusChain();
        while (next->parentWidget() != &form) next = next->nextInFocusChain();
        EXPECT_EQ(next, inTabOrder[i + 1]) << kControls[i].name;
    }
    // Every control lies inside the client area.
    for (QWidget* widget : inTabOrder) EXPECT_TRUE(form.rect().contains(widget->geometry()));
}

TEST_F(Form1Test, HelpNamesTheContactPage) {
    MakeForm();
    Click(10);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    const MessageBoxRequest& help = dialogs_->shown[0];
    EXPECT_EQ(help.text,
              "Questions? Please contact Team Tallowmere at " + std::string(kHelpContactPage));
    EXPECT_EQ(help.caption, "Corvina");
    EXPECT_EQ(help.buttons, MessageButtons::kOk);
    EXPECT_EQ(help.icon, MessageIcon::kNone);
}

TEST_F(Form1Test, SkinPresentRestylesTheWindow) {
    const QByteArray sheet = "QPushButton { color: #803000; }";
    WriteAppFile("x/o.cjs", sheet);
    Form1& form = MakeForm();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_TRUE(form.isSkinned());
    EXPECT_EQ(form.styleSheet(), QString::fromUtf8(sheet));
    EXPECT_EQ(form.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
}

TEST_F(Form1Test, SkinPathThatIsAFolderCountsAsAbsent) {
    QDir(appFolder_.path()).mkpath("x/o.cjs");
    Form1& form = MakeForm();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_FALSE(form.isSkinned());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
}

QByteArray CursorFileBytes(int hotX, int hotY) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "ICO"));
    bytes[2] = 2;  // a cursor file: type 2, hot spot in the entry's planes and bit count
    bytes[10] = static_cast<char>(hotX);
    bytes[11] = 0;
    bytes[12] = static_cast<char>(hotY);
    bytes[13] = 0;
    return bytes;
}

TEST_F(Form1Test, HandPointerFileBecomesTheCustomPointer) {
    WriteAppFile("HAND-M.CUR", CursorFileBytes(5, 3));
    Form1& form = MakeForm();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_TRUE(form.hasCustomPointerImage());
    form.SetMousePointer(99);
    EXPECT_EQ(form.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(form.cursor().hotSpot(), QPoint(5, 3));
    form.SetMousePointer(11);
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(form.IsBusy());
    form.SetMousePointer(0);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(form.IsBusy());
}

TEST_F(Form1Test, WithoutHandPointerTheCustomSettingShowsTheDefault) {
    Form1& form = MakeForm();
    form.SetMousePointer(99);
    EXPECT_EQ(form.MousePointer(), 99);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Form1Test, UnreadableHandPointerIsReportedAtLine104AndStartUpGoesOn) {
    WriteAppFile("HAND-M.CUR", "not a picture");
    Form1& form = MakeForm();
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].caption, "Application Error");
    EXPECT_NE(dialogs_->shown[0].text.find("in Quillon2021/08/31.Form1.Form_Load at line 104\r\r"),
              std::string::npos);
    EXPECT_FALSE(form.hasCustomPointerImage());
    EXPECT_EQ(form.windowTitle(), "Corvina");
    EXPECT_EQ(form.resultList()->Header(1), "Results");
}

}  // namespace
}  // namespace corvina::testing
