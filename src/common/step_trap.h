// The error trap of a handler: runs numbered steps, reports a failing one, goes on.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "common/dialogs.h"

namespace corvina {

// A handler builds one trap with its procedure path (for example
// "in Quillon2021/08/31.Form1.PushButton2_Click ") and runs each step through
// it. A step that throws a std::exception shows the error report through
// Dialogs (caption "Application Error", exclamation icon, OK) naming the
// step's number; the handler then continues with its next step. Exceptions
// not derived from std::exception (such as the window-closing signal) pass
// through untouched.
class StepTrap {
  public:
    StepTrap(Dialogs& dialogs, std::string procedurePath)
        : dialogs_(dialogs), procedurePath_(std::move(procedurePath)) {}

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

    // Shows the error report for a step that failed with this description.
    void Report(int step, const std::string& description);

    const std::string& procedurePath() const { return procedurePath_; }

    // The first step reported, for callers that tell their own caller how it went.
    int firstFailedStep() const { return firstFailedStep_; }  // 0: none failed
    const std::string& firstFailure() const { return firstFailure_; }

  private:
    Dialogs& dialogs_;
    std::string procedurePath_;
    int firstFailedStep_ = 0;
    std::string firstFailure_;
};

}  // namespace corvina
