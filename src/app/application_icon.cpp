#include "app/application_icon.h"

#include <QDir>

namespace corvina {

// The sizes rendered from the project's SVG icon by the build, kept in the
// program's resources, so the window has its icon also where no icon theme
// holds it.
QIcon ApplicationIcon() {
    QIcon icon;
    for (const QFileInfo& size : QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files))
        icon.addFile(size.filePath());
    return icon;
}

}  // namespace corvina
