// Drag and drop onto the file list: dropped files are listed as delivered,
// dropped folders are scanned and every file in them is listed.
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <exception>
#include <string>

#include "app/form1.h"
#include "app/list_control.h"
#include "intake/folder_files.h"

namespace corvina {
namespace {

// The path bytes of a local file's URL. The URL's percent-encoded path holds
// the name's bytes exactly; QUrl::toLocalFile reads them as UTF-8 and turns a
// byte that is not valid there (a Latin-1 "\xE9") into a replacement character.
QByteArray LocalFileBytes(const QUrl& url) {
#ifdef Q_OS_WIN
    return QFile::encodeName(url.toLocalFile());  // names are UTF-16: the text holds them
#else
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (url.host().isEmpty()) return path;
    if (!path.startsWith('/')) path.prepend('/');
    return "//" + url.host().toUtf8() + path;  // as toLocalFile gives it
#endif
}

// The local file paths the data carries, in its order; other URLs are not files.
QList<QByteArray> LocalFilePaths(const QMimeData& data) {
    QList<QByteArray> paths;
    if (!data.hasUrls()) return paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) paths << LocalFileBytes(url);
    return paths;
}

}  // namespace

void Form1::ListView1_OLEDragOver(QDropEvent* event) {
    if (!event->mimeData() || LocalFilePaths(*event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    // Listing a file never moves it. Answering a move would tell the file
    // manager to delete its side, so the drop is taken as a copy (or a link).
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
    } else if (event->possibleActions() & Qt::LinkAction) {
        event->setDropAction(Qt::LinkAction);
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->accept();
}

void Form1::ListView1_OLEDragDrop(const QMimeData& data) {
    const QList<QByteArray> paths = LocalFilePaths(data);
    if (paths.isEmpty()) return;
    // The file manager waits for the drop to be answered; a folder scan that
    // runs the event loop must not keep it waiting, so the listing follows.
    QMetaObject::invokeMethod(
        this, [this, paths] { AddDroppedPaths(paths); }, Qt::QueuedConnection);
}

void Form1::AddDroppedPaths(const QList<QByteArray>& paths) {
    const FileSystem& fs = Files();
    // The scan reports its own failures. The drop has no trap of its own: a
    // folder or file of the drop that cannot be read is passed over.
    ScanHooks hooks;
    hooks.yield = [this] { Yield(); };
    hooks.reporter = errorReport_.get();
    const auto append = [this](const std::string& path) {
        fileList_->AppendPathRow(QByteArray::fromStdString(path));
        Yield();
    };
    RunCommand([&] {
        for (const QByteArray& dropped : paths) {
            try {
                const std::string path = dropped.toStdString();
                if (IsDroppedFolder(fs, path)) {
                    ForEachFileToAdd(fs, path, kEveryFilePattern, hooks, append);
                } else {
                    fileList_->AppendPathRow(dropped);
                }
            } catch (const std::exception&) {
                // A path that fails while it is read is passed over; the rest follow.
            }
        }
    });
}

}  // namespace corvina
