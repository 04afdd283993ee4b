/*
 * Presents a ListControl to assistive tools as a table whose children are numbered row by row.
 * Place 0 is the corner, places 1 to the column count are the column headers, and each later row
 * of places starts with a row header followed by that row's cells. InstallListAccessibility
 * registers ListInterfaces as a factory, which builds a ListTable for each ListControl. The table
 * makes header and cell interfaces lazily in child(), registers them with QAccessible and keeps
 * their ids by place. Each child works out its current place through PlaceInTable, so the table
 * can detect a kept child that moved rows carried elsewhere and refile it with Regroup.
 */
#include "app/list_accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <vector>

#include "app/list_control.h"

namespace corvina {
namespace {

// A child of the table: everything but a cell is a header part.
enum class Part { kCorner, kColumnHeader, kRowHeader, kCell };

// Both counts are 0 while the view has no model, which makes a table of one child, the corner: (0
// + 1) * (0 + 1).
int ColumnsOf(const QTableView& view) { return view.model() ? view.model()->columnCount() : 0; }
int RowsOf(const QTableView& view) { return view.model() ? view.model()->rowCount() : 0; }

// Turns a rect in the widget's coordinates into screen coordinates, which is what accessibility
// rects are given in. A null rect, the answer for a part that is not shown, stays null instead of
// moving to the widget's origin.
QRect OnScreen(const QWidget& widget, const QRect& rect) {
    return rect.isNull() ? QRect() : rect.translated(widget.mapToGlobal(QPoint(0, 0)));
}

// The part of the table's child layout every child interface shares: the view
// it belongs to, and the way back to the table.
class ListChild : public QAccessibleInterface {
  public:
    // view_ is a QPointer, so once the list is destroyed the members that use it see null and
    // answer with nothing instead of reaching a freed widget.
    explicit ListChild(ListControl* view) : view_(view) {}

    // Children have no QObject of their own and no children of their own, so these answers are
    // fixed.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    // Where the table lists this child now; -1 once it no longer exists.
    virtual int PlaceInTable() const = 0;

  protected:
    QPointer<ListControl> view_;
};

// The corner above the row headers, and the column and row headers.
class ListHeaderCell : public ListChild {
  public:
    ListHeaderCell(ListControl* view, Part part, int section)
        : ListChild(view), part_(part), section_(section) {}

    // A header stays valid only while its section is still within the model; a removed column or
    // row makes PlaceInTable return -1.
    bool isValid() const override { return PlaceInTable() >= 0; }
    QAccessible::Role role() const override {
        switch (part_) {
            case Part::kColumnHeader:
                return QAccessible::ColumnHeader;
            case Part::kRowHeader:
                return QAccessible::RowHeader;
            default:
                return QAccessible::Pane;
        }
    }
    QString text(QAccessible::Text t) const override {
        // The corner has no text, and only the Name is given: the model's header data in this
        // header's orientation.
        if (!isValid() || part_ == Part::kCorner || t != QAccessible::Name) return QString();
        return view_->model()->headerData(section_, Orientation()).toString();
    }
    // Computed from the section's position in its header's viewport, so it follows scrolling. The
    // corner and a hidden header, such as the row header ListControl hides, have no rect.
    QRect rect() const override {
        const QHeaderView* header = Header();
        if (!isValid() || part_ == Part::kCorner || !header || header->isHidden()) return QRect();
        const int start = header->sectionViewportPosition(section_);
        const int size = header->sectionSize(section_);
        const QRect local = part_ == Part::kColumnHeader ? QRect(start, 0, size, header->height())
                                                         : QRect(0, start, header->width(), size);
        return OnScreen(*header->viewport(), local);
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QHeaderView* header = Header();
        // The corner is always invisible; row headers are too while the vertical header is hidden.
        state.invisible = part_ == Part::kCorner || !header || header->isHidden();
        return state;
    }
    // Uses the same numbering as AccessibleChildIndex. With 3 columns, the header of column 2
    // (0-based) is place 3, and the row header of row 2 is (2 + 1) * 4 = 12.
    int PlaceInTable() const override {
        if (!view_) return -1;
        const int columns = ColumnsOf(*view_);
        switch (part_) {
            case Part::kCorner:
                return 0;
            case Part::kColumnHeader:
                return section_ < columns ? section_ + 1 : -1;
            default:
                return section_ < RowsOf(*view_) ? (section_ + 1) * (columns + 1) : -1;
        }
    }

  private:
    Qt::Orientation Orientation() const {
        return part_ == Part::kRowHeader ? Qt::Vertical : Qt::Horizontal;
    }
    const QHeaderView* Header() const {
        if (!view_ || part_ == Part::kCorner) return nullptr;
        return part_ == Part::kColumnHeader ? view_->horizontalHeader() : view_->verticalHeader();
    }

    Part part_;
    int section_;
};

// One cell. Its toggle action ticks or unticks the cell's check box where it
// has one; elsewhere it selects or unselects the row, as Qt's cells do.
class ListCell : public ListChild,
                 public QAccessibleTableCellInterface,
                 public QAccessibleActionInterface {
  public:
    ListCell(ListControl* view, const QModelIndex& index) : ListChild(view), index_(index) {}

    // Only the table cell and action interfaces are offered; any other type gets nullptr.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isValid() const override { return view_ && view_->model() && index_.isValid(); }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return QString();
        if (t == QAccessible::Name) {
            // Name prefers the accessible text role and falls back to the shown text when that is
            // empty; Description comes only from its own role.
            const QString name = index_.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? index_.data(Qt::DisplayRole).toString() : name;
        }
        if (t == QAccessible::Description)
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        return QString();
    }
    QRect rect() const override {
        return isValid() ? OnScreen(*view_->viewport(), view_->visualRect(index_)) : QRect();
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) return state;
        // A cell is invisible when its rect misses the viewport's on-screen area, as for a row
        // scrolled out of view.
        const QRect shown = OnScreen(*view_->viewport(), view_->viewport()->rect());
        state.invisible = !shown.intersects(rect());
        state.selected = isSelected();
        state.focused = view_->currentIndex() == QModelIndex(index_);
        state.checkable = HasCheckBox();
        state.checked = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        if (index_.flags() & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
        }
        return state;
    }
    int PlaceInTable() const override {
        return isValid() ? AccessibleChildIndex(*view_, index_) : -1;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        return isValid() && view_->selectionModel() && view_->selectionModel()->isSelected(index_);
    }
    // Column headers sit at places 1 to the column count, after the corner at 0, so column c's
    // header is child c + 1 of the table.
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QAccessibleInterface* header =
            isValid() ? parent()->child(index_.column() + 1) : nullptr;  // after the corner
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    // The table still keeps row header places in its numbering, but a cell reports none of them.
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }  // hidden
    int columnIndex() const override { return index_.column(); }
    int rowIndex() const override { return index_.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface
    QStringList actionNames() const override { return {toggleAction()}; }
    // Only the one toggle action is answered. A check box is flipped by setting the opposite state
    // in the model; any other cell flips its row's selection through the table's selectRow and
    // unselectRow.
    void doAction(const QString& name) override {
        if (!isValid() || name != toggleAction()) return;
        if (HasCheckBox()) {
            const bool checked = index_.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            view_->model()->setData(index_, checked ? Qt::Unchecked : Qt::Checked,
                                    Qt::CheckStateRole);
            return;
        }
        QAccessibleTableInterface* rows = parent()->tableInterface();
        if (isSelected()) {
            rows->unselectRow(index_.row());
        } else {
            rows->selectRow(index_.row());
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    bool HasCheckBox() const {
        return (index_.flags() & Qt::ItemIsUserCheckable) &&
               index_.data(Qt::CheckStateRole).isValid();
    }

    // Persistent, so it follows its row when rows are inserted or removed above it and becomes
    // invalid when the row goes. PlaceInTable therefore always gives the cell's current place.
    QPersistentModelIndex index_;
};

// The list itself: a table whose children are made when first asked for and
// kept under their place in it. Views send no change events while no assistive
// tool listens, so a child kept under a place it has left is found out when
// that place is asked for.
class ListTable : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit ListTable(ListControl* view) : QAccessibleWidget(view, QAccessible::Table) {}
    // Both the children filed by place and those Regroup set aside are deleted with the table.
    ~ListTable() override {
        for (const QAccessible::Id id : std::as_const(children_))
            QAccessible::deleteAccessibleInterface(id);
        for (const QAccessible::Id id : std::as_const(retired_))
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // One extra row holds the column headers and one extra column holds the row headers: 2 rows by
    // 3 columns gives 3 * 4 = 12 children.
    int childCount() const override { return (rowCount() + 1) * (columnCount() + 1); }
    QAccessibleInterface* child(int place) const override {
        if (place < 0 || place >= childCount()) return nullptr;
        // A kept child is returned only while it still reports this place. If it does not, rows
        // have moved, so everything is refiled without deleting and the lookup is tried again. If
        // nothing lands here, a new child is made and registered, and QAccessible then owns it
        // through its id.
        if (const auto kept = children_.constFind(place); kept != children_.constEnd()) {
            QAccessibleInterface* child = QAccessible::accessibleInterface(*kept);
            if (child && Place(child) == place) return child;
            Regroup(false);  // the rows moved since the children were made
            if (const auto moved = children_.constFind(place); moved != children_.constEnd())
                return QAccessible::accessibleInterface(*moved);
        }
        QAccessibleInterface* made = Make(place);
        if (made) children_.insert(place, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only this table's own children are answered. A child's parent() is the interface
        // QAccessible keeps for the view, which is this table.
        return child && child->parent() == this ? Place(child) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // x and y are screen coordinates; a point outside the viewport, such as over the column
        // header, gives no child.
        const QPoint point = List().viewport()->mapFromGlobal(QPoint(x, y));
        if (!List().viewport()->rect().contains(point)) return nullptr;
        const QModelIndex index = List().indexAt(point);
        return index.isValid() ? child(AccessibleChildIndex(List(), index)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = List().currentIndex();
        return current.isValid() ? child(AccessibleChildIndex(List(), current)) : nullptr;
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // row and column are 0-based. Cell (0, 0) of a 2-column list is place (0 + 1) * 3 + 0 + 1
        // = 4.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        return child((row + 1) * (columnCount() + 1) + column + 1);
    }
    int columnCount() const override { return ColumnsOf(List()); }
    int rowCount() const override { return RowsOf(List()); }
    QString columnDescription(int column) const override {
        return List().model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return QString(); }  // rows have no headers
    int selectedCellCount() const override { return Selected().selectedIndexes().size(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : Selected().selectedIndexes())
            cells.append(child(AccessibleChildIndex(List(), index)));
        return cells;
    }
    int selectedColumnCount() const override { return Selected().selectedColumns().size(); }
    int selectedRowCount() const override { return Selected().selectedRows().size(); }
    QList<int> selectedColumns() const override {
        QList<int> columns;
        for (const QModelIndex& index : Selected().selectedColumns())
            columns.append(index.column());
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        for (const QModelIndex& index : Selected().selectedRows()) rows.append(index.row());
        return rows;
    }
    bool isColumnSelected(int column) const override {
        return Selected().isColumnSelected(column, QModelIndex());
    }
    bool isRowSelected(int row) const override {
        return Selected().isRowSelected(row, QModelIndex());
    }
    // The list selects one whole row at a time.
    bool selectRow(int row) override {
        if (row < 0 || row >= rowCount()) return false;
        List().selectRow(row);
        return true;
    }
    bool unselectRow(int row) override {
        if (row < 0 || row >= rowCount()) return false;
        // Deselecting with the Rows flag at column 0 drops the whole row, to match how the list
        // selects.
        Selected().select(List().model()->index(row, 0),
                          QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    // Columns cannot be selected on their own.
    bool selectColumn(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // DataChanged keeps every child. ModelReset deletes all children filed by place, since
        // their indexes are gone. Any other change, such as rows inserted or removed, refiles the
        // children, and those that left the table are deleted because the view has announced the
        // change.
        switch (event->modelChangeType()) {
            case QAccessibleTableModelChangeEvent::DataChanged:
                return;  // texts and states are read when asked for
            case QAccessibleTableModelChangeEvent::ModelReset:
                for (const QAccessible::Id id : std::as_const(children_))
                    QAccessible::deleteAccessibleInterface(id);
                children_.clear();
                return;
            default:
                Regroup(true);
                return;
        }
    }

  private:
    // widget() is always a ListControl here, since ListInterfaces builds tables only for that
    // class.
    ListControl& List() const { return *static_cast<ListControl*>(widget()); }
    QItemSelectionModel& Selected() const { return *List().selectionModel(); }

    // Every kept child comes from Make, so each one is a ListChild.
    static int Place(const QAccessibleInterface* child) {
        return static_cast<const ListChild*>(child)->PlaceInTable();
    }

    // With 2 columns, a row of places is 3 wide. Place 2 gives row -1, column 1, the second column
    // header. Place 3 gives row 0, column -1, the first row header. Place 7 gives row 1, column 0,
    // a cell.
    QAccessibleInterface* Make(int place) const {
        ListControl* view = &List();
        const int columns = columnCount() + 1;   // with the row headers
        const int row = place / columns - 1;     // -1: the column headers' row
        const int column = place % columns - 1;  // -1: the row headers' column
        if (row < 0) {
            return column < 0 ? new ListHeaderCell(view, Part::kCorner, 0)
                              : new ListHeaderCell(view, Part::kColumnHeader, column);
        }
        if (column < 0) return new ListHeaderCell(view, Part::kRowHeader, row);
        const QModelIndex index = view->model()->index(row, column);
        // With no such index, nothing is returned, and child() keeps nothing for the place.
        return index.isValid() ? new ListCell(view, index) : nullptr;
    }

    // Files every kept child under its place now. A child that left the table
    // is deleted when the view said so; found out unasked, it is kept aside
    // until the table goes, since whoever asked last may still hold it.
    void Regroup(bool told) const {
        QHash<int, QAccessible::Id> regrouped;
        for (const QAccessible::Id id : std::as_const(children_)) {
            QAccessibleInterface* child = QAccessible::accessibleInterface(id);
            const int place = child ? Place(child) : -1;
            // When two children claim one place, the first one met keeps it and the other is
            // treated as one that left.
            if (place >= 0 && !regrouped.contains(place)) {
                regrouped.insert(place, id);
            } else if (!child) {
                continue;  // deleted already
            } else if (told) {
                QAccessible::deleteAccessibleInterface(id);
            } else {
                retired_.push_back(id);
            }
        }
        children_ = std::move(regrouped);
    }

    // Mutable because child() and the other const lookups fill and refile these lazily.
    mutable QHash<int, QAccessible::Id> children_;  // by place in the table
    mutable std::vector<QAccessible::Id> retired_;
};

// Returns nullptr for other classes, so Qt's other factories and built-in interfaces handle them.
QAccessibleInterface* ListInterfaces(const QString& className, QObject* object) {
    if (className != QLatin1String(ListControl::staticMetaObject.className())) return nullptr;
    auto* list = qobject_cast<ListControl*>(object);
    return list ? new ListTable(list) : nullptr;
}

}  // namespace

void InstallListAccessibility() {
    // A function-local static runs its initializer once, so the factory is installed on the first
    // call only.
    static const bool installed = [] {
        QAccessible::installFactory(ListInterfaces);
        return true;
    }();
    (void)installed;
}

int AccessibleChildIndex(const QTableView& view, const QModelIndex& cell) {
    // Example: with 3 columns, the cell at row 1, column 2 is (1 + 1) * 4 + 2 + 1 = 11.
    return (cell.row() + 1) * (ColumnsOf(view) + 1) + cell.column() + 1;
}

}  // namespace corvina
