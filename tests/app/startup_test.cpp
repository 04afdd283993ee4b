// The window after Form_Load, "Help", the skin and the hand pointer.
#include <QBuffer>
#include <QImage>
#include <QProgressBar>

#include "common/contact.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

TEST_F(Form1Test, StartsWithCaptionTitleColumnsAndIdleProgress) {
    Form1& form = MakeForm();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Corvina");
    EXPECT_EQ(form.applicationTitle(), "Corvina");
    EXPECT_FALSE(form.windowIcon().isNull());
    // The sizes the desktop's icon theme gets, rendered from the same picture.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(size, size))) << size;
    EXPECT_EQ(form.size(), QSize(536, 551));
    // Equal minimum and maximum sizes fix the window at 536 by 551, which matches the missing
    // maximize button.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_FALSE(form.isSkinned());
    EXPECT_EQ(form.styleSheet(), "");
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_TRUE(form.font().bold());
    EXPECT_EQ(form.font().pointSizeF(), 9.0);
    // Pointer setting 0 shows the normal pointer and does not count as busy.
    EXPECT_EQ(form.MousePointer(), 0);
    EXPECT_FALSE(form.IsBusy());
    EXPECT_FALSE(form.hasCustomPointerImage());

    ListControl& files = *form.fileList();
    ListControl& results = *form.resultList();
    EXPECT_EQ(files.ColumnCount(), 1);
    // Header and HeaderText take a 1-based column number, and column 1 is each list's only column.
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

TEST_F(Form1Test, HelpNamesTheContactPage) {
    MakeForm();
    Click(Control::kHelp);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    const MessageBoxRequest& help = dialogs_->shown[0];
    EXPECT_EQ(help.text,
              "Questions? Please contact Team Tallowmere at " + std::string(kHelpContactPage));
    EXPECT_EQ(help.caption, "Corvina");
    EXPECT_EQ(help.buttons, MessageButtons::kOk);
    EXPECT_EQ(help.icon, MessageIcon::kNone);
}

// A style sheet at x/o.cjs is applied verbatim, and the window background changes from white to
// the application palette's button colour.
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
    // A folder in place of the skin file is treated as no skin at all: no error, and the
    // background stays white.
    QDir(appFolder_.path()).mkpath("x/o.cjs");
    Form1& form = MakeForm();
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_FALSE(form.isSkinned());
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
}

// Saves a black 32x32 icon with Qt's ICO writer and patches the header into a cursor. Each
// hot-spot coordinate gets one byte with a zero high byte, so only 0 to 255 fit.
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
    // Setting 99 uses the loaded picture with the hot spot from the file. Setting 11 shows the
    // wait cursor and counts as busy, and 0 goes back to the arrow.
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
    // Without HAND-M.CUR, setting 99 is still remembered but the arrow is shown.
    EXPECT_EQ(form.MousePointer(), 99);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Form1Test, UnreadableHandPointerIsReportedAtLine104AndStartUpGoesOn) {
    WriteAppFile("HAND-M.CUR", "not a picture");
    Form1& form = MakeForm();
    // An unreadable pointer file gives exactly one error dialog. Start-up then carries on, so the
    // title and column headers are still set.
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
