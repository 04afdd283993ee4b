// The error trap of a handler: runs numbered steps, reports a failing one, goes on.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "common/failure_reporter.h"

namespace corvina {

// A handler builds one trap with its procedure path (for example
// "in Quillon2021/08/31.Form1.PushButton2_Click ") and runs each step through
// it. A step that throws a std::exception is told to the reporter with the
// step's number (the window shows the error report); the handler then
// continues with its next step. Exceptions not derived from std::exception
// (such as the window-closing signal) pass through untouched.
class StepTrap {
  public:
    StepTrap(FailureReporter& reporter, std::string procedurePath)
        : reporter_(reporter), procedurePath_(std::move(procedurePath)) {}

    // Runs one step; true when it finished without an error.
    template <typename Action>
    bool Step(int number, Action&& action) {
        try {
            std::forward<Action>(action)();
            return true;
        } catch (const std::exception& error) {
            Report(number, error.what());
            return false;
        }
    }

    // Reports a step of this procedure that failed with this description.
    void Report(int step, const std::string& description);

    const std::string& procedurePath() const { return procedurePath_; }

  private:
    FailureReporter& reporter_;
    std::string procedurePath_;
};

}  // namespace corvina
