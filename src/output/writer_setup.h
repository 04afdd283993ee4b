// What the two results writers need besides the list and the file name.
#pragma once

#include <functional>
#include <string>

#include "common/failure_reporter.h"
#include "output/progress_sink.h"
#include "output/text_target.h"

namespace corvina {

struct WriterSetup {
    FailureReporter& reporter;         // hears of every failing step
    TextTargetOpener open;             // creates the file
    ProgressSink* progress = nullptr;  // none: the progress steps are skipped
    std::function<void()> yield;       // lets pending events run; may be empty
};

}  // namespace corvina
