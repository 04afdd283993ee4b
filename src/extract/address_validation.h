// The address test: one candidate against the fixed address pattern.
#pragma once

#include <string_view>

namespace corvina {

// The address pattern, used exactly as written.
extern const std::string_view kAddressPattern;

// True when the whole candidate matches the address pattern.
bool IsValidEmailAddress(std::string_view candidate);

}  // namespace corvina
