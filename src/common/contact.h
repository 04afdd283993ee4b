// Where users reach Team Tallowmere: named once, used by the error report and "Help".
#pragma once

#include <string_view>

namespace corvina {

// The support e-mail address that the error report asks the user to write to.
inline constexpr std::string_view kSupportEmailAddress = "support@tallowmere.example";

// The contact web page that the "Help" message names.
inline constexpr std::string_view kHelpContactPage = "https://www.tallowmere.example/contact";

}  // namespace corvina
