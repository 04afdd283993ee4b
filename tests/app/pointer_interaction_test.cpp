// Pointer feedback over the window and row dragging in the file list, driven
// by synthesised pointer events on the real window.
#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>

#include "form1_fixture.h"

namespace corvina::testing {
namespace {

QByteArray IconFileBytes() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "ICO"));
    return bytes;
}

class PointerTest : public Form1Test {
  protected:
    ListControl& Files() { return *form_->fileList(); }

    // Lists the rows and lets the view take them in.
    void FillFileList(const QStringList& rows) {
        for (const QString& row : rows) Files().AppendRow(row);
        QCoreApplication::processEvents();
    }

    // The centre of a row in the list's viewport; row 0 is the empty area below the rows.
    QPoint RowPoint(int row) {
        if (row == 0) return QPoint(20, Files().viewport()->height() - 3);
        return Files().visualRect(Files().model()->index(row - 1, 0)).center();
    }

    QWidget* RowArea() { return Files().viewport(); }

    // A pointer move with no button held, wherever the pointer lands.
    void Hover(QWidget* widget, QPoint at = QPoint()) { QTest::mouseMove(widget, at); }
};

// The pointer over each part of the window, as the window's pointer setting.
TEST_F(PointerTest, HandOverTheButtonsDefaultElsewhereAndTheBusyPointerStays) {
    WriteAppFile("HAND-M.CUR", IconFileBytes());
    Form1& form = MakeForm();
    const QPoint background(3, 3);  // the margin left of the "Help" button
    ASSERT_EQ(form.childAt(background), nullptr);

    const QList<QPushButton*> buttons = form.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(buttons.size(), 10);
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        Hover(&form, background);
        EXPECT_EQ(form.MousePointer(), 0);
        Hover(button);
        EXPECT_EQ(form.MousePointer(), 99);
        EXPECT_EQ(button->cursor().shape(), Qt::BitmapCursor);
    }
    QWidget* const lists[] = {form.fileList()->viewport(), form.resultList()->viewport(),
                              form.fileList()->horizontalHeader()->viewport()};
    for (QWidget* list : lists) {
        Hover(form.pushButton(Control::kStartExtracting));
        Hover(list);
        EXPECT_EQ(form.MousePointer(), 0);
        EXPECT_EQ(list->cursor().shape(), Qt::ArrowCursor);
    }

    // Busy: no move replaces the hourglass, also not over the file list.
    form.SetMousePointer(11);
    QWidget* const everywhere[] = {form.pushButton(Control::kLoadSamples), &form,
                                   form.pushButton(Control::kHelp), lists[0], lists[1]};
    for (QWidget* widget : everywhere) {
        Hover(widget, widget == &form ? background : QPoint());
        EXPECT_EQ(form.MousePointer(), 11) << widget->objectName().toStdString();
        EXPECT_EQ(form.pushButton(Control::kLoadSamples)->cursor().shape(), Qt::WaitCursor);
    }
    // Once the busy work puts the default back, the next move over a button shows the hand.
    form.SetMousePointer(0);
    Hover(form.pushButton(Control::kAddFolder));
    EXPECT_EQ(form.MousePointer(), 99);
}

TEST_F(PointerTest, DraggingARowDownOverThreeRowsMovesItThreePlaces) {
    WriteAppFile("drag.ico", IconFileBytes());
    MakeForm();
    FillFileList({"/m/1.eml", "/m/2.eml", "/m/3.eml", "/m/4.eml", "/m/5.eml"});

    QTest::mousePress(RowArea(), Qt::LeftButton, {}, RowPoint(1));
    EXPECT_EQ(Files().PointerSetting(), 99);
    EXPECT_EQ(RowArea()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(Files().dragEnabled());
    for (int row = 2; row <= 4; ++row) {
        QTest::mouseMove(RowArea(), RowPoint(row) + QPoint(0, -2));
        QTest::mouseMove(RowArea(), RowPoint(row) + QPoint(0, 2));  // same row: no second swap
        EXPECT_EQ(Files().SelectedRow(), row);
    }
    QTest::mouseRelease(RowArea(), Qt::LeftButton, {}, RowPoint(4));

    EXPECT_EQ(Rows(Files()),
              QStringList({"/m/2.eml", "/m/3.eml", "/m/4.eml", "/m/1.eml", "/m/5.eml"}));
    EXPECT_EQ(Files().SelectedRow(), 4);
    EXPECT_EQ(Files().PointerSetting(), 1);
    EXPECT_EQ(RowArea()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(PointerTest, WithoutAReadableDragPointerTheArrowShowsAndDraggingStillWorks) {
    WriteAppFile("drag.ico", "not a picture");
    MakeForm();
    FillFileList({"/m/a.eml", "/m/b.eml"});
    QTest::mousePress(RowArea(), Qt::LeftButton, {}, RowPoint(1));
    EXPECT_EQ(Files().PointerSetting(), 99);
    EXPECT_EQ(RowArea()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(RowArea(), RowPoint(2));
    QTest::mouseRelease(RowArea(), Qt::LeftButton, {}, RowPoint(2));
    EXPECT_EQ(Rows(Files()), QStringList({"/m/b.eml", "/m/a.eml"}));
    EXPECT_TRUE(dialogs_->shown.empty());
}

struct Gesture {
    enum Kind { kPress, kMove, kRelease, kHover, kRemove } kind;
    int row;  // 0: the empty area below the rows
};

TEST_F(PointerTest, GesturesReorderOnlyWhileThePressedRowTravels) {
    using G = Gesture;
    const struct {
        const char* name;
        QStringList rows;
        std::vector<Gesture> gestures;
        QStringList expected;
        int selected;  // -1: not looked at
    } cases[] = {
        {"up over two rows",
         {"a", "b", "c", "d"},
         {{G::kPress, 4}, {G::kMove, 3}, {G::kMove, 2}, {G::kRelease, 2}},
         {"a", "d", "b", "c"},
         2},
        {"down and back",
         {"a", "b", "c"},
         {{G::kPress, 1}, {G::kMove, 2}, {G::kMove, 1}, {G::kRelease, 1}},
         {"a", "b", "c"},
         1},
        {"equal texts never swap",
         {"x", "y", "x"},
         {{G::kPress, 1}, {G::kMove, 2}, {G::kMove, 3}, {G::kRelease, 3}},
         {"y", "x", "x"},
         2},
        {"empty area changes nothing",
         {"a", "b", "c"},
         {{G::kPress, 2}, {G::kMove, 0}, {G::kRelease, 0}},
         {"a", "b", "c"},
         2},
        {"no button held, no drag",
         {"a", "b", "c"},
         {{G::kPress, 1}, {G::kRelease, 1}, {G::kHover, 2}, {G::kHover, 3}},
         {"a", "b", "c"},
         1},
        // The dragged row is kept after the release: a press on the empty
        // area then carries the earlier row's text on.
        {"dragged row kept after release",
         {"a", "b", "c"},
         {{G::kPress, 1},
          {G::kMove, 2},
          {G::kRelease, 2},
          {G::kPress, 0},
          {G::kMove, 3},
          {G::kRelease, 3}},
         {"b", "c", "a"},
         3},
        // The dragged row is followed when rows above it go; once it has gone
        // itself, nothing is dragged.
        {"dragged row followed past a removal",
         {"a", "b", "c", "d"},
         {{G::kPress, 2}, {G::kRelease, 2}, {G::kRemove, 1}, {G::kPress, 0}, {G::kMove, 3}},
         {"d", "c", "b"},
         3},
        {"removed dragged row drags nothing",
         {"a", "b", "c"},
         {{G::kPress, 2}, {G::kRelease, 2}, {G::kRemove, 2}, {G::kPress, 0}, {G::kMove, 1}},
         {"a", "c"},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeForm();
        FillFileList(c.rows);
        for (const Gesture& g : c.gestures) {
            switch (g.kind) {
                case G::kPress:
                    QTest::mousePress(RowArea(), Qt::LeftButton, {}, RowPoint(g.row));
                    break;
                case G::kMove:
                    QTest::mouseMove(RowArea(), RowPoint(g.row));
                    break;
                case G::kRelease:
                    QTest::mouseRelease(RowArea(), Qt::LeftButton, {}, RowPoint(g.row));
                    break;
                case G::kHover:
                    Hover(RowArea(), RowPoint(g.row));
                    break;
                case G::kRemove:
                    Files().RemoveRow(g.row);
                    break;
            }
        }
        EXPECT_EQ(Rows(Files()), c.expected);
        if (c.selected >= 0) {
            EXPECT_EQ(Files().SelectedRow(), c.selected);
        }
    }
}

// The neighbouring row comes into view by the pointer's height on the screen:
// above screen row 305 the one above the hovered row, below 364 the one below.
TEST_F(PointerTest, EdgeScrollingFollowsThePointersScreenRow) {
    enum Hovered { kFirstVisible, kLastVisible };
    const struct {
        int screenY;
        Hovered hovered;
        int scrolled;  // -1 up, 0 none, +1 down
    } cases[] = {
        {304, kFirstVisible, -1}, {305, kFirstVisible, 0}, {340, kFirstVisible, 0},
        {364, kLastVisible, 0},   {365, kLastVisible, +1}, {200, kLastVisible, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenY);
        Form1& form = MakeForm();
        QStringList rows;
        for (int i = 1; i <= 40; ++i) rows << QString("/m/%1.eml").arg(i, 2, 10, QChar('0'));
        FillFileList(rows);
        Files().scrollTo(Files().model()->index(14, 0), QAbstractItemView::PositionAtTop);
        const int first = Files().rowAt(0) + 1;
        int last = first;
        while (Files().visualRect(Files().model()->index(last, 0)).bottom() < RowArea()->height())
            ++last;  // the last row shown whole
        ASSERT_EQ(first, 15);
        const int hovered = c.hovered == kFirstVisible ? first : last;
        const int pressed = c.hovered == kFirstVisible ? first + 1 : last - 1;

        // Put the window where the hovered row's centre lies on the wanted screen row.
        const int shift = c.screenY - RowArea()->mapToGlobal(RowPoint(hovered)).y();
        form.move(form.x(), form.y() + shift);
        QCoreApplication::processEvents();
        ASSERT_EQ(RowArea()->mapToGlobal(RowPoint(hovered)).y(), c.screenY);

        const int scrollBefore = Files().verticalScrollBar()->value();
        QTest::mousePress(RowArea(), Qt::LeftButton, {}, RowPoint(pressed));
        QTest::mouseMove(RowArea(), RowPoint(hovered));
        QTest::mouseRelease(RowArea(), Qt::LeftButton, {}, RowPoint(hovered));
        ASSERT_EQ(Files().Text(hovered), rows[pressed - 1]);  // the swap happened
        const int scrollAfter = Files().verticalScrollBar()->value();
        EXPECT_EQ((scrollAfter > scrollBefore) - (scrollAfter < scrollBefore), c.scrolled);
        const QRect viewport = RowArea()->rect();
        if (c.scrolled != 0) {
            // The neighbour (0-based index: hovered - 2 above, hovered below) is now shown whole.
            const int neighbour = c.scrolled < 0 ? hovered - 2 : hovered;
            EXPECT_TRUE(
                viewport.contains(Files().visualRect(Files().model()->index(neighbour, 0))));
        }
    }
}

}  // namespace
}  // namespace corvina::testing
