// The file list's own commands on the real window: removal of the selected
// row (Delete key, double-click) and "Clear List", refused while busy.
#include <QKeyEvent>
#include <functional>

#include "form1_fixture.h"

namespace corvina::testing {
namespace {

class FileListTest : public Form1Test {
  protected:
    Form1& FormWithRows(const QStringList& rows) {
        Form1& form = MakeForm();
        for (const QString& row : rows) form.fileList()->AppendRow(row);
        QCoreApplication::processEvents();  // the view learns of the rows
        return form;
    }

    QPoint RowCenter(int row) const {
        ListControl& list = *form_->fileList();
        return list.visualRect(list.model()->index(row - 1, 0)).center();
    }

    void PressDelete(Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        form_->fileList()->setFocus();
        QTest::keyClick(form_->fileList(), Qt::Key_Delete, modifiers);
    }

    void DoubleClickRow(int row) {
        QTest::mouseDClick(form_->fileList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           RowCenter(row));
    }
};

TEST_F(FileListTest, DeleteKeyRemovesTheSelectedRowWhateverTheModifiers) {
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::ControlModifier | Qt::AltModifier}) {
        Form1& form = FormWithRows({"/m/a.eml", "/m/b.eml", "/m/a.eml"});
        form.fileList()->SelectRow(3);  // the second of two identical rows
        PressDelete(modifiers);
        EXPECT_EQ(Rows(*form.fileList()), (QStringList{"/m/a.eml", "/m/b.eml"}))
            << "modifiers " << modifiers.toInt();
        EXPECT_TRUE(dialogs_->shown.empty());
    }
}

TEST_F(FileListTest, OtherKeysRemoveNothing) {
    Form1& form = FormWithRows({"/m/a.eml", "/m/b.eml"});
    form.fileList()->SelectRow(1);
    form.fileList()->setFocus();
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Space, Qt::Key_D, Qt::Key_Period})
        QTest::keyClick(form.fileList(), key);
    EXPECT_EQ(form.fileList()->RowCount(), 2);
}

TEST_F(FileListTest, DoubleClickRemovesTheSelectedRow) {
    Form1& form = FormWithRows({"/m/a.eml", "/m/b.eml", "/m/c.eml"});
    DoubleClickRow(2);
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{"/m/a.eml", "/m/c.eml"}));
    // The row under the pointer is not consulted: the handler takes the selection.
    form.fileList()->SelectRow(2);
    form.ListView1_DblClick();
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{"/m/a.eml"}));
}

TEST_F(FileListTest, NothingSelectedOrNoRowsRemovesNothing) {
    Form1& form = FormWithRows({"/m/a.eml", "/m/b.eml"});
    ASSERT_EQ(form.fileList()->SelectedRow(), 0);
    PressDelete();
    form.ListView1_DblClick();
    EXPECT_EQ(form.fileList()->RowCount(), 2);

    form.fileList()->RemoveAllRows();
    PressDelete();
    QTest::mouseDClick(form.fileList()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(form.fileList()->RowCount(), 0);
    EXPECT_TRUE(dialogs_->shown.empty());
}

// After a middle row is removed, the view, a screen reader and a run see the
// remaining rows and the row added next, and nothing else.
TEST_F(FileListTest, AfterRemovingAMiddleRowTheViewShowsExactlyTheListedFiles) {
    const QString a = WriteDataFile("a.eml", "ann@example.com");
    const QString b = WriteDataFile("b.eml", "bob@example.com");
    const QString c = WriteDataFile("c.eml", "cid@example.com");
    const QString d = WriteDataFile("d.eml", "dee@example.com");
    struct Removal {
        const char* name;
        std::function<void()> remove;
    };
    const Removal removals[] = {
        {"Delete key", [this] { PressDelete(); }},
        {"double-click", [this] { DoubleClickRow(2); }},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.name);
        Form1& form = FormWithRows({a, b, c});
        ListControl& files = *form.fileList();
        ASSERT_EQ(AccessibleRows(files), (QStringList{a, b, c}));
        files.SelectRow(2);
        removal.remove();
        EXPECT_EQ(Rows(files), (QStringList{a, c}));
        EXPECT_EQ(AccessibleRows(files), (QStringList{a, c}));

        dialogs_->openAnswers.push_back(d.toStdString());
        Click(Control::kAddFiles);
        QCoreApplication::processEvents();
        EXPECT_EQ(Rows(files), (QStringList{a, c, d}));
        EXPECT_EQ(AccessibleRows(files), (QStringList{a, c, d}));
        EXPECT_TRUE(files.visualRect(files.model()->index(2, 0)).isValid());  // on screen

        Click(Control::kStartExtracting);  // the run reads the rows shown, no more
        EXPECT_EQ(Rows(*form.resultList()),
                  (QStringList{"ann@example.com", "cid@example.com", "dee@example.com"}));
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
        dialogs_->shown.clear();
    }
}

TEST_F(FileListTest, ClearListEmptiesTheListOnlyAndLeavesResultsAndProgress) {
    Form1& form = FormWithRows({"/m/a.eml", "/m/b.eml"});
    form.resultList()->AppendRow("one@example.com");
    form.progressDisplay()->SetValue(40);
    Click(Control::kClearList);
    EXPECT_EQ(form.fileList()->RowCount(), 0);
    EXPECT_EQ(form.resultList()->RowCount(), 1);
    EXPECT_EQ(form.progressDisplay()->value(), 40);
    Click(Control::kClearList);  // an empty list: nothing to do, no message
    EXPECT_TRUE(dialogs_->shown.empty());
}

// During an extraction run (busy pointer) removal and "Clear List" are
// refused; adding is not. Afterwards the same key removes the selected row.
TEST_F(FileListTest, RemovalAndClearListAreRefusedWhileARunIsBusy) {
    const QString a = WriteDataFile("a.eml", "one@example.com");
    const QString b = WriteDataFile("b.eml", "two@example.com");
    Form1& form = FormWithRows({a, b});
    form.fileList()->SelectRow(1);
    dialogs_->openAnswers.push_back("/m/added.eml");
    bool injected = false;
    bool busy = false;
    onYield_ = [&] {
        if (injected) return;
        injected = true;
        busy = form.IsBusy();
        PressDelete();
        DoubleClickRow(2);
        Click(Control::kClearList);
        Click(Control::kAddFiles);  // "Add EML File(s)" does not look at the busy state
    };
    Click(Control::kStartExtracting);
    ASSERT_TRUE(injected);
    EXPECT_TRUE(busy);
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{a, b, "/m/added.eml"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});

    ASSERT_FALSE(form.IsBusy());
    form.fileList()->SelectRow(1);
    PressDelete();
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{b, "/m/added.eml"}));
    Click(Control::kClearList);
    EXPECT_EQ(form.fileList()->RowCount(), 0);
}

}  // namespace
}  // namespace corvina::testing
