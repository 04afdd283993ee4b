#include "app/application_icon.h"

#include <QPainter>
#include <QPixmap>

namespace corvina {
namespace {

QPixmap Envelope(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal margin = size * 0.08;
    const QRectF body(margin, size * 0.22, size - 2 * margin, size * 0.56);
    painter.setPen(QPen(QColor(0x1f, 0x3a, 0x68), size / 16.0));
    painter.setBrush(QColor(0xf4, 0xc4, 0x30));
    painter.drawRect(body);
    painter.drawLine(body.topLeft(), QPointF(body.center().x(), body.center().y() + size * 0.05));
    painter.drawLine(body.topRight(), QPointF(body.center().x(), body.center().y() + size * 0.05));
    return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) icon.addPixmap(Envelope(size));
    return icon;
}

}  // namespace corvina
