// Times "Add All EML File(s) In Folder" in the real window on the offscreen
// platform: the folder browser answers with the given folder, one click on the
// button. Prints the rows listed, the time the command took and the longest
// time the event loop went without a turn meanwhile (how long the window
// could not answer), measured by a 1 ms timer.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/form1.h"
#include "app/list_control.h"
#include "common/settings_store.h"
#include "recording_dialogs.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: add-folder-bench FOLDER\n");
        return 2;
    }
    QTemporaryDir scratch;  // settings and an application folder without optional files
    corvina::SettingsStore::UseFolder(scratch.filePath("settings"));

    corvina::Form1::Setup setup;
    auto dialogs = std::make_shared<corvina::testing::RecordingDialogs>();
    dialogs->browseAnswers.push_back(argv[1]);
    setup.dialogs = dialogs;
    setup.applicationFolder = scratch.path();
    corvina::Form1 form(setup);
    form.show();
    QCoreApplication::processEvents();

    QElapsedTimer sinceTurn;
    qint64 longestGap = 0;
    QTimer beat;
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTurn.restart()); });
    sinceTurn.start();
    beat.start();

    QElapsedTimer timer;
    timer.start();
    form.pushButton(4)->click();
    const qint64 elapsed = timer.elapsed();
    longestGap = std::max(longestGap, sinceTurn.elapsed());
    QCoreApplication::processEvents();  // the view takes in the last rows

    std::fprintf(stderr,
                 "%d rows, add %.3f s, longest wait for the event loop %lld ms, %zu messages\n",
                 form.fileList()->RowCount(), elapsed / 1000.0, static_cast<long long>(longestGap),
                 dialogs->shown.size());
    return dialogs->shown.empty() ? 0 : 1;
}
