// corvina: the window.
#include <QApplication>

#include "app/form1.h"
#include "platform/allocator_tuning.h"

int main(int argc, char* argv[]) {
    corvina::KeepLargeBlocksInHeap();
    // Who the program is to the desktop: its desktop file (menu entry and icon)
    // and its maker. The settings store names its application itself, so these
    // do not move the settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Tallowmere"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tallowmere.example"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvina"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVINA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(CORVINA_APP_ID));
    QApplication application(argc, argv);
    corvina::Form1 window;
    window.show();
    return application.exec();
}
