// A reporter for tests: keeps every failure it is told of, in order.
#pragma once

#include <vector>

#include "common/failure_reporter.h"

namespace corvina::testing {

class RecordingReporter : public FailureReporter {
  public:
    void Report(const StepFailure& failure) override { failures.push_back(failure); }
    std::vector<StepFailure> failures;
};

}  // namespace corvina::testing
