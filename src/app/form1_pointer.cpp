// Pointer feedback over the window and row dragging in the file list.
#include <QHeaderView>

#include "app/form1.h"
#include "app/list_control.h"
#include "app/pointer_feedback.h"
#include "app/row_dragging.h"

namespace corvina {

void Form1::SetUpPointerHandling() {
    std::vector<QWidget*> buttons(buttons_.begin(), buttons_.end());
    // The file list's rows are handled by the row dragging below.
    std::vector<QWidget*> listParts = {resultList_->viewport(),
                                       resultList_->horizontalHeader()->viewport(),
                                       fileList_->horizontalHeader()->viewport()};
    pointerFeedback_ = new PointerFeedback(*this, std::move(buttons), std::move(listParts));
    rowDragging_ = new RowDragging(*fileList_, applicationFolder_ + QStringLiteral("/drag.ico"),
                                   [this] { ApplyPointerFeedback(*this, kDefaultPointer); });
}

}  // namespace corvina
