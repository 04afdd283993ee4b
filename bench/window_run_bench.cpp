// Times the window's extraction run: the real Form1 on the offscreen platform,
// the file list filled from a list of paths, one click on "Start Extracting",
// ended by the "Done" message. Prints the run's own time and row count; the
// whole process is what run-window-benchmark compares with corvina-extract.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <memory>

#include "app/list_control.h"
#include "offscreen_window.h"

int main(int argc, char** argv) {
    corvina::bench::OffscreenApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: window-run-bench LIST_OF_PATHS\n");
        return 2;
    }
    corvina::bench::OffscreenWindow window;
    corvina::Form1& form = window.form();
    auto& dialogs = window.dialogs();

    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "window-run-bench: cannot read %s\n", argv[1]);
        return 2;
    }
    while (!list.atEnd()) {
        const QString path = QString::fromUtf8(list.readLine()).trimmed();
        if (!path.isEmpty()) form.fileList()->AppendRow(path);
    }

    // A person clicks a window that is on the screen with its file list shown:
    // its first paint (the fonts loaded, the rows laid out) is not the run's.
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.pushButton(corvina::Control::kStartExtracting)->click();
    std::fprintf(stderr, "%d files, %d addresses, run %.3f s, %zu messages\n",
                 form.fileList()->RowCount(), form.resultList()->RowCount(),
                 timer.elapsed() / 1000.0, dialogs.shown.size());
    return dialogs.shown.size() == 1 && dialogs.shown.front().text == "Done" ? 0 : 1;
}
