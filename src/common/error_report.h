// The standard error report that every trapping handler shows.
#pragma once

#include <string>
#include <string_view>

#include "common/dialogs.h"
#include "common/failure_reporter.h"

namespace corvina {

inline constexpr std::string_view kErrorReportCaption = "Application Error";

// The text: description, CR LF, the procedure path (which ends with a space),
// "at line " and the step, two CRs, and the request naming the support address.
std::string ErrorReportText(std::string_view description, std::string_view procedurePath, int step);

// The window's reporter: each failure is shown as the error report, a modal
// message box (caption kErrorReportCaption, exclamation icon, OK button).
class ErrorReportBox : public FailureReporter {
  public:
    explicit ErrorReportBox(Dialogs& dialogs) : dialogs_(dialogs) {}
    void Report(const StepFailure& failure) override;

  private:
    Dialogs& dialogs_;
};

}  // namespace corvina
