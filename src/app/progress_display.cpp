#include "app/progress_display.h"

#include <QPainter>
#include <QStyle>
#include <stdexcept>

namespace corvina {

ProgressDisplay::ProgressDisplay(QWidget* parent) : QProgressBar(parent), caption_(kIdleCaption) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);  // the caption is drawn by paintEvent, not QProgressBar's format
    setFocusPolicy(Qt::NoFocus);
}

void ProgressDisplay::SetValue(int value) {
    if (value < minimum() || value > maximum()) throw std::out_of_range("Invalid property value");
    setValue(value);
    emit valueAssigned(value);
}

void ProgressDisplay::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
    emit captionAssigned(caption);
}

void ProgressDisplay::paintEvent(QPaintEvent* event) {
    QProgressBar::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = rect().adjusted(4, 0, -4, 0);
    const int span = maximum() - minimum();
    const int filled = span > 0 ? rect().width() * (value() - minimum()) / span : 0;
    const QRect done(0, 0, filled, height());
    const QRect rest(filled, 0, width() - filled, height());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    // Text colour flips where the bar's chunk lies beneath it.
    painter.setClipRect(rest);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, flags, caption_);
    painter.setClipRect(done);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(area, flags, caption_);
}

}  // namespace corvina
