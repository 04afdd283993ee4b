#include "app/progress_display.h"

#include <QScopedValueRollback>
#include <QStyleOptionProgressBar>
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
    // QProgressBar paints itself at once when its value moves far enough; a
    // run sets a value for every file, and its yields paint what changed often
    // enough for the eye, so the new value is only marked for painting. Most
    // files of a large folder leave the percentage where it was: nothing to mark.
    if (value != this->value()) {
        const QScopedValueRollback<bool> setting(settingValue_, true);
        setUpdatesEnabled(false);
        setValue(value);
        setUpdatesEnabled(true);  // which asks for the paint
    }
    emit valueAssigned(value);
}

void ProgressDisplay::initStyleOption(QStyleOptionProgressBar* option) const {
    QProgressBar::initStyleOption(option);
    // A new value has QProgressBar measure its groove, and the caption's text
    // with it (text shaping, the most of what setting a value costs), only to
    // decide whether to paint at once, which SetValue rules out anyway.
    if (settingValue_) option->textVisible = false;
}

void ProgressDisplay::SetCaption(const QString& caption) {
    caption_ = caption;
    setFormat(caption);
    setAccessibleName(caption);
    update();
    emit captionAssigned(caption);
}

}  // namespace corvina
