#include "app/cursor_file.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <stdexcept>

namespace corvina {
namespace {

int ReadLittle16(const QByteArray& bytes, int at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

QCursor LoadCursorFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("Invalid picture");
    QByteArray bytes = file.readAll();
    // ICONDIR (6 bytes) then the first ICONDIRENTRY (16 bytes); a cursor (type 2)
    // keeps its hot spot where an icon keeps planes and bit count.
    constexpr int kHeaderSize = 6 + 16;
    if (bytes.size() < kHeaderSize || ReadLittle16(bytes, 0) != 0) {
        throw std::runtime_error("Invalid picture");
    }
    const int type = ReadLittle16(bytes, 2);
    if (type != 1 && type != 2) throw std::runtime_error("Invalid picture");
    int hotX = -1;
    int hotY = -1;
    if (type == 2) {
        hotX = ReadLittle16(bytes, 6 + 4);
        hotY = ReadLittle16(bytes, 6 + 6);
        // Qt's ICO reader takes icons; the images of a cursor file are the same.
        bytes[2] = 1;
        bytes[3] = 0;
        bytes[6 + 4] = 1;  // planes
        bytes[6 + 5] = 0;
        bytes[6 + 6] = 0;  // bit count: taken from the image header
        bytes[6 + 7] = 0;
    }
    const QImage image = QImage::fromData(bytes, "ICO");
    if (image.isNull()) throw std::runtime_error("Invalid picture");
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

}  // namespace corvina
