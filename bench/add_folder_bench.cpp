// Times "Add All EML File(s) In Folder" in the real window on the offscreen
// platform: the folder browser answers with the given folder, one click on the
// button. Prints the rows listed, the time the command took and the longest
// time the event loop went without a turn meanwhile (how long the window
// could not answer), measured by a 1 ms timer.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/list_control.h"
#include "offscreen_window.h"

int main(int argc, char** argv) {
    corvina::bench::OffscreenApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: add-folder-bench FOLDER\n");
        return 2;
    }
    corvina::bench::OffscreenWindow window;
    window.dialogs().browseAnswers.push_back(argv[1]);
    corvina::Form1& form = window.form();
    auto& dialogs = window.dialogs();
    QCoreApplication::processEvents();

    const corvina::bench::ClickTiming timing =
        corvina::bench::TimeClick(form.pushButton(corvina::Control::kAddFolder));
    QCoreApplication::processEvents();  // the view takes in the last rows

    std::fprintf(stderr,
                 "%d rows, add %.3f s, longest wait for the event loop %lld ms, %zu messages\n",
                 form.fileList()->RowCount(), timing.elapsedMs / 1000.0,
                 static_cast<long long>(timing.longestGapMs), dialogs.shown.size());
    return dialogs.shown.empty() ? 0 : 1;
}
