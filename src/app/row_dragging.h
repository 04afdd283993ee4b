// Row dragging in the file list: press on a row and move, and the row's text
// travels with the pointer, swapping places with every row it passes.
#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace corvina {

class ListControl;

class RowDragging : public QObject {
  public:
    // Screen rows (pixels from the top of the screen) beyond which a drag
    // brings the neighbouring row into view.
    static constexpr int kScrollUpAbove = 305;
    static constexpr int kScrollDownBelow = 364;

    // `dragPointerFile` is the drag pointer image, read at every item click.
    // `pointerMoved` runs first at every pointer move over the list's rows.
    RowDragging(ListControl& list, QString dragPointerFile, std::function<void()> pointerMoved);

    // The row the dragged text is in (1-based), 0 when there is none.
    int dragRow() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ItemClick();
    void DragStep(const QPoint& point, int screenY);
    void ScrollNear(int hoveredRow, int screenY);

    ListControl& list_;
    QWidget* viewport_;  // the list's rows, where the pointer events arrive
    QString dragPointerFile_;
    std::function<void()> pointerMoved_;
    bool pressed_ = false;
    // Follows the row through removals of other rows; invalid once the row
    // itself is gone.
    QPersistentModelIndex dragRow_;
};

}  // namespace corvina
