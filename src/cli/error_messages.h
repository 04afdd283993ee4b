// How corvina-extract tells of failures: one line each on standard error.
#pragma once

#include "common/failure_reporter.h"

namespace corvina::cli {

// Prints "corvina-extract: " and the failure's description on standard error
// (the procedure and step numbers are the window's; they are not shown) and
// remembers that something went wrong, so the exit status can say so.
class ErrorMessages : public FailureReporter {
  public:
    void Report(const StepFailure& failure) override;
    bool any() const { return reported_; }

  private:
    bool reported_ = false;
};

}  // namespace corvina::cli
