#include "app/row_dragging.h"

#include <QMouseEvent>
#include <exception>

#include "app/cursor_file.h"
#include "app/list_control.h"

namespace corvina {
namespace {

constexpr int kStandardArrow = 1;
constexpr int kCustomPointer = 99;

}  // namespace

RowDragging::RowDragging(ListControl& list, QString dragPointerFile,
                         std::function<void()> pointerMoved)
    : QObject(&list),
      list_(list),
      viewport_(list.viewport()),
      dragPointerFile_(std::move(dragPointerFile)),
      pointerMoved_(std::move(pointerMoved)) {
    viewport_->setMouseTracking(true);
    viewport_->installEventFilter(this);
    // A press on a row has selected it by the time this signal arrives.
    connect(&list_, &QAbstractItemView::pressed, this, [this](const QModelIndex&) { ItemClick(); });
}

int RowDragging::dragRow() const { return dragRow_.isValid() ? dragRow_.row() + 1 : 0; }

bool RowDragging::eventFilter(QObject* watched, QEvent* event) {
    // Compared by address only: the list may be part way through its destruction.
    if (watched != viewport_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            pressed_ = true;
            return false;
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            list_.SetPointerSetting(kStandardArrow);
            return false;
        case QEvent::MouseMove: {
            const auto* move = static_cast<QMouseEvent*>(event);
            if (pointerMoved_) pointerMoved_();
            DragStep(move->position().toPoint(), move->globalPosition().toPoint().y());
            // With a button held the move belongs to the drag alone: the view's
            // own drag-selection would move the selection away from the dragged row.
            return move->buttons() != Qt::NoButton;
        }
        default:
            return false;
    }
}

void RowDragging::ItemClick() {
    // The pointer image is read anew at every click. Without a readable image
    // the list keeps the standard arrow and dragging works all the same.
    QCursor dragPointer;
    try {
        dragPointer = LoadCursorFile(dragPointerFile_);
    } catch (const std::exception&) {
        dragPointer = QCursor();
    }
    list_.SetCustomPointer(dragPointer);
    list_.SetPointerSetting(kCustomPointer);
    list_.SetAutomaticDrag(false);
    const int selected = list_.SelectedRow();
    dragRow_ = selected == 0 ? QPersistentModelIndex()
                             : QPersistentModelIndex(list_.model()->index(selected - 1, 0));
}

void RowDragging::DragStep(const QPoint& point, int screenY) {
    if (!pressed_) return;
    const int hovered = list_.RowAt(point);
    const int dragged = dragRow();
    if (hovered == 0 || dragged == 0) return;
    if (list_.Text(hovered) == list_.Text(dragged) &&
        list_.PathBytes(hovered) == list_.PathBytes(dragged)) {
        return;
    }
    list_.SwapTexts(dragged, hovered);
    list_.SelectRow(hovered);
    dragRow_ = QPersistentModelIndex(list_.model()->index(hovered - 1, 0));
    ScrollNear(hovered, screenY);
}

void RowDragging::ScrollNear(int hoveredRow, int screenY) {
    if (screenY < kScrollUpAbove) {
        if (hoveredRow - 1 >= 1) list_.EnsureRowVisible(hoveredRow - 1);
    } else if (screenY > kScrollDownBelow) {
        if (hoveredRow + 1 <= list_.RowCount()) list_.EnsureRowVisible(hoveredRow + 1);
    }
}

}  // namespace corvina
