/*
 * Adapts QTableView into a list of text rows, optionally with check boxes, addressed by 1-based
 * row numbers. Every public row argument passes through Index, which turns it into the ListModel's
 * 0-based index and throws std::out_of_range outside 1 to the row count. The constructor fixes the
 * look and behaviour (single whole-row selection, no editing, a hidden row header, rows a font
 * height plus 2 pixels tall) and installs the accessibility factory. Mouse, key, drag and context
 * menu events are re-emitted as signals, and check box changes are announced to screen readers
 * from dataChanged.
 */
#include "app/list_control.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <stdexcept>
#include <utility>

#include "app/list_accessible.h"
#include "app/list_model.h"
#include "app/twips.h"

namespace corvina {

namespace {

// The keys that ask for a context menu. Qt maps neither on every platform: the
// X11 platform turns the Menu key into a context menu event of its own, others
// send the key alone, and Shift+F10 is a key everywhere but Windows.
bool IsContextMenuKey(const QKeyEvent& event) {
    // The keypad flag is dropped so Shift+F10 still matches where the platform sets it; any other
    // modifier rules F10 out.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return event.key() == Qt::Key_Menu ||
           (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

}  // namespace

ListControl::ListControl(QWidget* parent) : QTableView(parent), model_(new ListModel(this)) {
    // Installed before the model is set, so the factory is in place before anything asks for this
    // view's interface.
    InstallListAccessibility();
    setModel(model_);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);  // Tab moves on to the next control
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTextElideMode(Qt::ElideNone);  // a long path is cut off at the column's edge
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // Recomputed in changeEvent whenever the font changes.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
}

int ListControl::Index(int row) const {
    // Example: row 1 gives index 0; row 0, or a row past Size, throws.
    if (row < 1 || row > model_->Size()) throw std::out_of_range("Index out of bounds");
    return row - 1;
}

void ListControl::AddColumn(const QString& header) { model_->AddColumn(header); }

void ListControl::SetFirstColumnWidthTwips(int twips) {
    // Throws like Index while there are no columns; the width arrives in twips and is converted to
    // pixels.
    if (model_->columnCount() == 0) throw std::out_of_range("Index out of bounds");
    setColumnWidth(0, TwipsToPixels(twips));
}

int ListControl::FirstColumnWidthPixels() const { return columnWidth(0); }

QString ListControl::Header(int column) const {
    // column is 1-based, as rows are.
    if (column < 1 || column > model_->columnCount())
        throw std::out_of_range("Index out of bounds");
    return model_->headers().at(column - 1);
}

int ListControl::ColumnCount() const { return model_->columnCount(); }

int ListControl::RowCount() const { return model_->Size(); }

void ListControl::AppendRow(QString text, bool checked) {
    model_->Append(std::move(text), checked);
}

void ListControl::SetCheckBoxes(bool shown) { model_->SetCheckBoxes(shown); }

bool ListControl::CheckBoxes() const { return model_->checkBoxes(); }

QString ListControl::Text(int row) const { return model_->Text(Index(row)); }

void ListControl::SetText(int row, const QString& text) { model_->SetText(Index(row), text); }

void ListControl::AppendPathRow(const QByteArray& path) {
    const QString text = QFile::decodeName(path);
    // Only bytes the text cannot give back are kept beside it.
    model_->Append(text, false, QFile::encodeName(text) == path ? QByteArray() : path);
}

// Kept bytes win. With none, the text is re-encoded, which for a row from AppendPathRow gives back
// exactly the bytes it was given.
QByteArray ListControl::PathBytes(int row) const {
    const int index = Index(row);
    const QByteArray& kept = model_->Path(index);
    return kept.isEmpty() ? QFile::encodeName(model_->Text(index)) : kept;
}

void ListControl::SwapTexts(int first, int second) {
    model_->SwapTexts(Index(first), Index(second));
}

QString ListControl::SubItem(int row, int subItem) const {
    return model_->SubItem(Index(row), subItem);
}

bool ListControl::Checked(int row) const { return model_->Checked(Index(row)); }

void ListControl::SetChecked(int row, bool checked) { model_->SetChecked(Index(row), checked); }

void ListControl::SetCheckedWhere(const std::function<bool(int row)>& which, bool checked) {
    // The model counts from 0 and the caller from 1, so model index 0 is offered to which as row
    // 1.
    model_->SetCheckedWhere([&](int index) { return which(index + 1); }, checked);
}

void ListControl::SetRowToolTips(std::function<QString(int row)> toolTip) {
    // An empty function clears the tooltips instead of being wrapped.
    if (!toolTip) {
        model_->SetRowToolTips(nullptr);
        return;
    }
    model_->SetRowToolTips(
        [toolTip = std::move(toolTip)](int index) { return toolTip(index + 1); });
}

void ListControl::SelectRow(int row) {
    // Index runs first, so a bad row throws before the model's AnnounceAppended is called.
    const int index = Index(row);
    model_->AnnounceAppended();
    selectRow(index);
}

void ListControl::EnsureRowVisible(int row) {
    const int index = Index(row);
    model_->AnnounceAppended();
    scrollTo(model_->index(index, 0));
}

void ListControl::RemoveRow(int row) { model_->Remove(Index(row)); }

void ListControl::RemoveAllRows() { model_->RemoveAll(); }

int ListControl::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    // 0 when nothing is selected, else the 1-based row; single selection leaves at most one row
    // selected.
    return selected.isEmpty() ? 0 : selected.first().row() + 1;
}

int ListControl::RowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    // point is in viewport coordinates; 0 means it is over no row.
    return index.isValid() ? index.row() + 1 : 0;
}

void ListControl::SetPointerSetting(int setting) {
    pointerSetting_ = setting;
    // Setting 99 uses the custom pointer when it has an image. Settings 1 and 99 without an image
    // show the arrow. Any other value clears the viewport's cursor so that it inherits one.
    if (setting == 99 && !customPointer_.pixmap().isNull()) {
        viewport()->setCursor(customPointer_);
    } else if (setting == 1 || setting == 99) {
        viewport()->setCursor(Qt::ArrowCursor);  // 99 without an image: the arrow
    } else {
        viewport()->unsetCursor();
    }
}

void ListControl::SetAcceptsDrops(bool accepts) {
    // Drops arrive at the scroll area's viewport, so it must accept them as well; no drop
    // indicator is drawn.
    setAcceptDrops(accepts);
    viewport()->setAcceptDrops(accepts);
    setDropIndicatorShown(false);
}

void ListControl::mousePressEvent(QMouseEvent* event) {
    // The base handling runs first, so the selection has already moved when the signal's receivers
    // run.
    QTableView::mousePressEvent(event);
    emit mouseDown(event->buttons(), event->modifiers(), event->position().toPoint());
}

void ListControl::mouseMoveEvent(QMouseEvent* event) {
    QTableView::mouseMoveEvent(event);
    emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void ListControl::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    // button() is the one released, while press and move report every button held.
    emit mouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void ListControl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit rowDoubleClicked(RowAt(event->position().toPoint()));
}

void ListControl::keyPressEvent(QKeyEvent* event) {
    if (IsContextMenuKey(*event)) {
        event->accept();
        emit contextMenuRequested(KeyboardMenuPosition());
    } else {
        QTableView::keyPressEvent(event);
    }
    // keyDown is emitted for every key, menu keys included, after the key has been handled.
    emit keyDown(event->key(), event->modifiers());
}

void ListControl::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A mouse request keeps its own position; a keyboard request is placed by
    // KeyboardMenuPosition.
    emit contextMenuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                          : KeyboardMenuPosition());
}

// Below the current row where it shows, else at the top left of the rows.
QPoint ListControl::KeyboardMenuPosition() const {
    const QRect shown = viewport()->rect();
    // The rect is empty with no current index, and also for a row scrolled out of view; both give
    // the viewport's top left.
    const QRect row = visualRect(currentIndex()).intersected(shown);
    return viewport()->mapToGlobal(row.isEmpty() ? shown.topLeft() : row.bottomLeft());
}

void ListControl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // Only updates naming CheckStateRole are announced; an update with an empty role list is not.
    if (!QAccessible::isActive() || !roles.contains(Qt::CheckStateRole)) return;
    // A screen reader hears of a check box ticked or unticked: the one row
    // changed, or the current row when many changed at once.
    QModelIndex told = topLeft;
    // Example: rows 2 to 5 changed with row 3 current announces row 3's first cell; with row 8
    // current, nothing is announced.
    if (topLeft.row() != bottomRight.row()) {
        told = currentIndex();
        if (!told.isValid() || told.row() < topLeft.row() || told.row() > bottomRight.row()) return;
        told = told.siblingAtColumn(0);
    }
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(AccessibleChildIndex(*this, told));
    QAccessible::updateAccessibility(&event);
}

void ListControl::dragEnterEvent(QDragEnterEvent* event) {
    // With drops off, each drag event is ignored, so nothing is accepted or signalled.
    if (!acceptDrops()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dragOver(event);  // entering is the first drag over the list
}

void ListControl::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptDrops()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dragOver(event);
}

void ListControl::dropEvent(QDropEvent* event) {
    if (!acceptDrops()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(event);
}

void ListControl::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Keeps rows as tall as the new font's line height plus 2 pixels.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    }
}

}  // namespace corvina
