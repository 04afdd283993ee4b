// Both lists as a screen reader meets them: a result row's check box ticked
// and unticked by the cell's toggle action, file rows selected by it, cells
// numbered as the view numbers them and following their rows.
#include <QClipboard>
#include <QGuiApplication>

#include "app/list_accessible.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

const QString kToggle = QAccessibleActionInterface::toggleAction();

class ListAccessibilityTest : public Form1Test {
  protected:
    Form1& FormWithResults(const QStringList& addresses) {
        Form1& form = MakeForm();
        for (const QString& address : addresses) form.resultList()->AppendRow(address, true);
        QCoreApplication::processEvents();  // the view learns of the rows
        return form;
    }

    static QAccessibleTableInterface* TableOf(ListControl& list) {
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
        return view ? view->tableInterface() : nullptr;
    }

    static Qt::CheckState CheckShown(const ListControl& list, int row) {
        return list.model()->index(row - 1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>();
    }
};

TEST_F(ListAccessibilityTest, ToggleTicksAndUnticksAResultRow) {
    Form1& form = FormWithResults({"ann@x.org", "bob@x.org", "cy@x.io"});
    ListControl& results = *form.resultList();
    results.SelectRow(1);
    QAccessibleTableInterface* table = TableOf(results);
    ASSERT_TRUE(table);
    QAccessibleInterface* cell = table->cellAt(1, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "bob@x.org");
    QAccessibleActionInterface* actions = cell->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(), QStringList{kToggle});
    EXPECT_TRUE(cell->state().checkable);
    EXPECT_TRUE(cell->state().checked);

    actions->doAction(kToggle);
    EXPECT_EQ(CheckShown(results, 2), Qt::Unchecked);
    EXPECT_FALSE(cell->state().checked);
    EXPECT_FALSE(results.Checked(2));
    EXPECT_EQ(results.SelectedRow(), 1);  // the selection stays where it was
    Click(Control::kCopyResults);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ann@x.org\r\ncy@x.io\r\n");

    actions->doAction(kToggle);
    EXPECT_EQ(CheckShown(results, 2), Qt::Checked);
    EXPECT_TRUE(cell->state().checked);
    // The cell is the one the table lists among its children.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&results);
    EXPECT_EQ(view->child(view->indexOfChild(cell)), cell);
    EXPECT_EQ(AccessibleRows(results), (QStringList{"ann@x.org", "bob@x.org", "cy@x.io"}));
}

TEST_F(ListAccessibilityTest, ToggleSelectsAFileRow) {
    Form1& form = MakeForm();
    for (const char* path : {"/m/a.eml", "/m/b.eml", "/m/c.eml"}) form.fileList()->AppendRow(path);
    QCoreApplication::processEvents();
    form.fileList()->SelectRow(1);
    QAccessibleInterface* cell = TableOf(*form.fileList())->cellAt(2, 0);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->state().checkable);
    EXPECT_FALSE(cell->state().selected);
    cell->actionInterface()->doAction(kToggle);
    EXPECT_EQ(form.fileList()->SelectedRow(), 3);
    EXPECT_TRUE(cell->state().selected);
    EXPECT_FALSE(cell->state().checked);
    EXPECT_EQ(form.fileList()->RowCount(), 3);
}

// Every cell read once, then rows removed: no screen reader listened, so the
// view sent no events, yet each place shows the row that is there now.
TEST_F(ListAccessibilityTest, CellsFollowTheirRowsWhenNoEventsWereSent) {
    Form1& form = MakeForm();
    ListControl& files = *form.fileList();
    for (const char* path : {"/m/a.eml", "/m/b.eml", "/m/c.eml", "/m/d.eml"}) files.AppendRow(path);
    QCoreApplication::processEvents();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&files);
    QAccessibleTableInterface* table = view->tableInterface();
    for (int row = 0; row < 4; ++row) ASSERT_TRUE(table->cellAt(row, 0));
    QAccessibleInterface* c = table->cellAt(2, 0);

    files.RemoveRow(2);  // b
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(view->childCount(), (3 + 1) * (1 + 1));  // with the header row and column
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row)
        shown << table->cellAt(row, 0)->text(QAccessible::Name);
    EXPECT_EQ(shown, (QStringList{"/m/a.eml", "/m/c.eml", "/m/d.eml"}));
    EXPECT_EQ(table->cellAt(1, 0), c);  // the same cell, moved up with its row
    EXPECT_EQ(table->cellAt(3, 0), nullptr);

    files.RemoveAllRows();
    files.AppendRow("/m/e.eml");
    QCoreApplication::processEvents();
    EXPECT_EQ(table->cellAt(0, 0)->text(QAccessible::Name), "/m/e.eml");
    EXPECT_EQ(table->columnDescription(0), "EML Files");
}

// The children in the order Qt's table views number them in their events:
// the corner, the column header, then each row's (hidden) header and cell.
TEST_F(ListAccessibilityTest, ChildrenAreNumberedAsTheViewNumbersThem) {
    Form1& form = FormWithResults({"ann@x.org", "bob@x.org"});
    ListControl& results = *form.resultList();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&results);
    ASSERT_EQ(view->childCount(), 6);
    QStringList children;
    for (int i = 0; i < view->childCount(); ++i) {
        const QAccessibleInterface* child = view->child(i);
        children << QStringLiteral("%1 %2").arg(child->role()).arg(child->text(QAccessible::Name));
        EXPECT_EQ(view->indexOfChild(child), i);
    }
    const auto named = [](QAccessible::Role role, const char* name) {
        return QStringLiteral("%1 %2").arg(role).arg(QString::fromLatin1(name));
    };
    EXPECT_EQ(
        children,
        (QStringList{named(QAccessible::Pane, ""), named(QAccessible::ColumnHeader, "Results"),
                     named(QAccessible::RowHeader, "1"), named(QAccessible::Cell, "ann@x.org"),
                     named(QAccessible::RowHeader, "2"), named(QAccessible::Cell, "bob@x.org")}));
    results.SelectRow(2);
    EXPECT_EQ(view->focusChild(), view->child(5));
    EXPECT_EQ(AccessibleChildIndex(results, results.currentIndex()), 5);

    // The view's change events, as it sends them while a screen reader
    // listens: cells keep their rows, and leave with them.
    QAccessibleTableInterface* table = view->tableInterface();
    QAccessibleInterface* bob = table->cellAt(1, 0);
    results.AppendRow("cy@x.io", true);
    QCoreApplication::processEvents();
    QAccessibleTableModelChangeEvent inserted(&results,
                                              QAccessibleTableModelChangeEvent::RowsInserted);
    inserted.setFirstRow(2);
    inserted.setLastRow(2);
    table->modelChange(&inserted);
    EXPECT_EQ(table->cellAt(1, 0), bob);
    EXPECT_EQ(table->cellAt(2, 0)->text(QAccessible::Name), "cy@x.io");
    QAccessibleTableModelChangeEvent reset(&results, QAccessibleTableModelChangeEvent::ModelReset);
    results.RemoveAllRows();
    table->modelChange(&reset);
    EXPECT_EQ(view->childCount(), 2);
    EXPECT_EQ(table->cellAt(0, 0), nullptr);
}

}  // namespace
}  // namespace corvina::testing
