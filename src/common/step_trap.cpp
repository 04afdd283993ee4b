/*
 * Report adds the trap's procedure path to the step and description and passes the failure on.
 */
#include "common/step_trap.h"

namespace corvina {

void StepTrap::Report(int step, const std::string& description) {
    reporter_.Report(StepFailure{procedurePath_, step, description});
}

}  // namespace corvina
