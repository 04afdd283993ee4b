// The list control of both lists: report view, column headers, 1-based rows.
#pragma once

#include <QCursor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

#include "common/list_rows.h"

namespace corvina {

class ListModel;

// One class for both lists of the window: a table view in report style (header,
// whole-row selection, no grid) over a plain row model, so appending a row costs
// the same with 10 rows as with 100,000. Rows hold a text (and, with more than
// one column, sub-items) and a checked state, shown as a check box when the
// list has check boxes. A right click, the Menu key and Shift+F10 ask for a
// context menu (contextMenuRequested); the list shows none of its own. Screen
// readers see a table whose cells tick and untick their check box with their
// toggle action.
// Out-of-range row numbers throw std::out_of_range ("Index out of bounds").
class ListControl : public QTableView, public ListRows {
    Q_OBJECT
  public:
    explicit ListControl(QWidget* parent = nullptr);

    // Columns.
    void AddColumn(const QString& header);
    void SetFirstColumnWidthTwips(int twips);
    int FirstColumnWidthPixels() const;
    QString Header(int column) const;
    // Check boxes beside the rows, showing and setting their checked state.
    void SetCheckBoxes(bool shown);
    bool CheckBoxes() const;

    // Rows.
    void AppendRow(QString text, bool checked = false);
    QString Text(int row) const;
    void SetText(int row, const QString& text);
    // File rows. A row appended by its path bytes shows them decoded as the
    // platform decodes file names (bytes that are not valid there become
    // replacement characters) and keeps the bytes themselves, so a file whose
    // name is not valid UTF-8 is still opened. Other rows' paths are their texts.
    void AppendPathRow(const QByteArray& path);
    QByteArray PathBytes(int row) const;
    // Exchanges the texts (and path bytes) of two rows.
    void SwapTexts(int first, int second);
    QString SubItem(int row, int subItem) const;
    bool Checked(int row) const;
    void SetChecked(int row, bool checked);
    // Sets the checked state of every row `which` picks (1-based rows).
    void SetCheckedWhere(const std::function<bool(int row)>& which, bool checked);
    // The hover text of row `row`; an empty text (or none set) shows the row's own.
    void SetRowToolTips(std::function<QString(int row)> toolTip);
    void SelectRow(int row);
    void EnsureRowVisible(int row);
    void RemoveRow(int row);
    void RemoveAllRows();
    int SelectedRow() const;               // 0 when no row is selected
    int RowAt(const QPoint& point) const;  // viewport coordinates; 0 when none

    // Pointer and drag settings: 0 unset, 1 standard arrow, 99 the custom image
    // (the standard arrow while there is no image).
    void SetPointerSetting(int setting);
    int PointerSetting() const { return pointerSetting_; }
    void SetCustomPointer(const QCursor& cursor) { customPointer_ = cursor; }
    void SetAutomaticDrag(bool automatic) { setDragEnabled(automatic); }
    void SetAcceptsDrops(bool accepts);

    // ListRows, the general interface of the writers (UTF-8 texts).
    int ColumnCount() const override;
    std::string HeaderText(int column) const override { return Header(column).toStdString(); }
    int RowCount() const override;
    std::string RowText(int row) const override { return Text(row).toStdString(); }
    std::string SubItemText(int row, int subItem) const override {
        return SubItem(row, subItem).toStdString();
    }
    bool RowChecked(int row) const override { return Checked(row); }

  signals:
    void mouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint point);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint point);
    void mouseUp(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint point);
    void keyDown(int key, Qt::KeyboardModifiers shift);
    void rowDoubleClicked(int row);
    void dragOver(QDragMoveEvent* event);
    void dropped(QDropEvent* event);
    // A context menu is wanted at this point of the screen: where the pointer
    // was right-clicked, or below the current row when asked from the keyboard.
    void contextMenuRequested(QPoint globalPos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

  private:
    int Index(int row) const;  // 0-based index of 1-based row, checked
    QPoint KeyboardMenuPosition() const;

    ListModel* model_;
    int pointerSetting_ = 0;
    QCursor customPointer_;
};

}  // namespace corvina
