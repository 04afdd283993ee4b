// What the two results writers need besides the list and the file name.
#pragma once

#include <functional>
#include <string>

#include "common/dialogs.h"
#include "output/progress_sink.h"
#include "output/text_target.h"

namespace corvina {

struct WriterSetup {
    Dialogs& dialogs;                  // shows the error report of a failing step
    TextTargetOpener open;             // creates the file
    ProgressSink* progress = nullptr;  // none: the progress steps are skipped
    std::function<void()> yield;       // lets pending events run; may be empty
};

// How a save went. The writers report every failure themselves; this tells a
// caller without a window (the command line) what to say and how to exit.
struct WriteOutcome {
    bool written = false;  // the file was completed and now holds the list
    int failedStep = 0;    // the first step that failed, 0 when none did
    std::string error;     // its description
};

}  // namespace corvina
