/*
 * Sets the window's pointer from mouse moves: one event filter watches the window, its buttons and
 * its list parts, and turns on mouse tracking for each of them. A move over a button asks for the
 * custom pointer; a move over a list part, or over bare window background, asks for the default
 * pointer. Each request goes through ApplyPointerFeedback, which leaves the pointer alone while
 * the window is busy. The filter never consumes an event.
 */
#include "app/pointer_feedback.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "app/form1.h"

namespace corvina {

void ApplyPointerFeedback(Form1& form, int setting) {
    if (form.IsBusy()) return;
    form.SetMousePointer(setting);
}

PointerFeedback::PointerFeedback(Form1& form, std::vector<QWidget*> buttons,
                                 std::vector<QWidget*> listParts)
    : QObject(&form), form_(form), buttons_(std::move(buttons)), listParts_(std::move(listParts)) {
    // Tracking makes moves report even when no button is held.
    form_.setMouseTracking(true);
    form_.installEventFilter(this);
    for (QWidget* watched : buttons_) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    for (QWidget* watched : listParts_) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
}

bool PointerFeedback::IsButton(const QObject* object) const {
    return std::find(buttons_.begin(), buttons_.end(), object) != buttons_.end();
}

bool PointerFeedback::IsListPart(const QObject* object) const {
    return std::find(listParts_.begin(), listParts_.end(), object) != listParts_.end();
}

bool PointerFeedback::eventFilter(QObject* watched, QEvent* event) {
    // Only pointer moves matter; every other event passes through untouched.
    if (event->type() != QEvent::MouseMove) return false;
    if (IsButton(watched)) {
        ApplyPointerFeedback(form_, Form1::kCustomPointer);
    } else if (IsListPart(watched)) {
        ApplyPointerFeedback(form_, Form1::kDefaultPointer);
    } else if (watched == &form_) {
        // A move that a button ignored reaches the window too; only a move
        // over the bare background counts as one over the window.
        const auto* move = static_cast<QMouseEvent*>(event);
        if (form_.childAt(move->position().toPoint()) == nullptr)
            ApplyPointerFeedback(form_, Form1::kDefaultPointer);
    }
    // Returning false lets the watched widget still handle the move itself.
    return false;
}

}  // namespace corvina
