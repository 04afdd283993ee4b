/*
 * Builds the error report's text and shows it through the Dialogs interface as a modal box with
 * the report caption, an exclamation icon and an OK button.
 */
#include "common/error_report.h"

#include "common/contact.h"

namespace corvina {

std::string ErrorReportText(std::string_view description, std::string_view procedurePath,
                            int step) {
    std::string text;
    text.append(description);
    text.append("\r\n");
    text.append(procedurePath);
    text.append("at line ");
    text.append(std::to_string(step));
    // Two bare carriage returns, not CR LF, separate the step from the support request.
    text.append("\r\r");
    text.append("Please email screenshot of this message to ");
    text.append(kSupportEmailAddress);
    return text;
}

void ErrorReportBox::Report(const StepFailure& failure) {
    MessageBoxRequest request;
    request.text = ErrorReportText(failure.description, failure.procedure, failure.step);
    request.caption = std::string(kErrorReportCaption);
    request.buttons = MessageButtons::kOk;
    request.icon = MessageIcon::kExclamation;
    dialogs_.ShowMessage(request);
}

}  // namespace corvina
