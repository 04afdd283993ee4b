#include "common/step_trap.h"

#include "common/error_report.h"

namespace corvina {

void StepTrap::Report(int step, const std::string& description) {
    if (firstFailedStep_ == 0) {
        firstFailedStep_ = step;
        firstFailure_ = description;
    }
    MessageBoxRequest request;
    request.text = ErrorReportText(description, procedurePath_, step);
    request.caption = std::string(kErrorReportCaption);
    request.buttons = MessageButtons::kOk;
    request.icon = MessageIcon::kExclamation;
    dialogs_.ShowMessage(request);
}

}  // namespace corvina
