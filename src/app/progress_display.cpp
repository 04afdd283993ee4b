#include "app/progress_display.h"

#include <stdexcept>

namespace corvina {

QString ProgressDisplay::IdleCaption() { return tr("Progress Bar"); }

ProgressDisplay::ProgressDisplay(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setAlignment(Qt::AlignCenter);
    setFocusPolicy(Qt::NoFocus);
    SetCaption(IdleCaption());
}

void ProgressDisplay::SetValue(int value) {
    if (value < minimum() || value > maximum()) throw std::out_of_range("Invalid property value");
    setValue(value);
    emit valueAssigned(value);
}

void ProgressDisplay::SetCaption(const QString& caption) {
    caption_ = caption;
    setFormat(caption);
    setAccessibleName(caption);
    update();
    emit captionAssigned(caption);
}

}  // namespace corvina
