/*
 * Both calls fetch the application's clipboard. When no QGuiApplication runs, they do nothing and
 * return false.
 */
#include "app/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corvina {
namespace {

QClipboard* SystemBoard() {
    // The qobject_cast fails for a plain QCoreApplication and when there is no application at all.
    // Only on success is the clipboard asked for.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

}  // namespace

bool SystemClipboard::Clear() {
    QClipboard* board = SystemBoard();
    if (!board) return false;
    board->clear();
    return true;
}

bool SystemClipboard::SetText(const std::string& text, int format) {
    QClipboard* board = SystemBoard();
    if (!board) return false;
    const QString value = QString::fromStdString(text);
    if (format == 0 || format == 1 || format == 7 || format == 13) {
        board->setText(value);
    } else {
        // The clipboard takes ownership of the data passed to setMimeData.
        auto* data = new QMimeData;
        data->setData(QStringLiteral("application/x-clipboard-format-%1").arg(format),
                      value.toUtf8());
        board->setMimeData(data);
    }
    return true;
}

}  // namespace corvina
