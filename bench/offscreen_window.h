// The set-up every window benchmark shares: the application on the offscreen
// platform, the real main window with scratch settings, an application folder
// without optional files and scripted dialogs, and a timed click.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/form1.h"
#include "app/settings_store.h"
#include "platform/allocator_tuning.h"
#include "recording_dialogs.h"

namespace corvina::bench {

namespace detail {
// A base of OffscreenApplication, so the platform is chosen before the
// application object reads the choice.
struct OffscreenPlatform {
    OffscreenPlatform() {
        KeepLargeBlocksInHeap();  // as the program's main does
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};
}  // namespace detail

class OffscreenApplication : private detail::OffscreenPlatform, public QApplication {
  public:
    OffscreenApplication(int& argc, char** argv) : QApplication(argc, argv) {}
};

class OffscreenWindow {
  public:
    OffscreenWindow() : dialogs_(std::make_shared<testing::RecordingDialogs>()) {
        SettingsStore::UseFolder(scratch_.filePath("settings"));
        Form1::Setup setup;
        setup.dialogs = dialogs_;
        setup.applicationFolder = scratch_.path();
        form_ = std::make_unique<Form1>(setup);
        form_->show();
    }

    Form1& form() { return *form_; }
    testing::RecordingDialogs& dialogs() { return *dialogs_; }

  private:
    QTemporaryDir scratch_;
    std::shared_ptr<testing::RecordingDialogs> dialogs_;
    std::unique_ptr<Form1> form_;
};

struct ClickTiming {
    qint64 elapsedMs = 0;     // from the click until the handler returned
    qint64 longestGapMs = 0;  // the longest stretch without an event-loop turn
};

// Clicks the button and times its handler; a 1 ms timer shows how long the
// window went without answering meanwhile.
inline ClickTiming TimeClick(QPushButton* button) {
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
    button->click();
    const qint64 elapsed = timer.elapsed();
    return {elapsed, std::max(longestGap, sinceTurn.elapsed())};
}

}  // namespace corvina::bench
