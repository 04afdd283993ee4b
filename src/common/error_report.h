// The standard error report that every trapping handler shows.
#pragma once

#include <string>
#include <string_view>

namespace corvina {

inline constexpr std::string_view kErrorReportCaption = "Application Error";

// The text: description, CR LF, the procedure path (which ends with a space),
// "at line " and the step, two CRs, and the request naming the support address.
std::string ErrorReportText(std::string_view description, std::string_view procedurePath, int step);

}  // namespace corvina
