// The real main window for the window benchmarks: scratch settings, an
// application folder without optional files, and scripted dialogs.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/form1.h"
#include "common/settings_store.h"
#include "recording_dialogs.h"

namespace corvina::bench {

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

}  // namespace corvina::bench
