// A step that failed, and the one place where failures are told to the user.
#pragma once

#include <string>

namespace corvina {

// One failure: the procedure path the error report names (for example
// "in Quillon2021/08/31.Form1.PushButton2_Click ", ending with a space; empty
// when the failure belongs to no named procedure), the number of the step that
// failed (0 when it belongs to no numbered step) and what went wrong.
struct StepFailure {
    std::string procedure;
    int step = 0;
    std::string description;
};

// Where failures go: the window shows each as the error report, the command
// line prints it as a message of its own. Whoever reports goes on afterwards.
class FailureReporter {
  public:
    virtual ~FailureReporter() = default;
    virtual void Report(const StepFailure& failure) = 0;
};

}  // namespace corvina
