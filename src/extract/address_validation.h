// The address test: one candidate against the fixed address pattern.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvina {

// The address pattern, used exactly as written.
extern const std::string_view kAddressPattern;

// Every candidate up to this many bytes is decided by the pattern: no limit of the
// regular-expression engine can be reached on the way.
inline constexpr size_t kLongestDecidedCandidate = 32767;

// True when the whole candidate matches the address pattern. Any thread may call it.
// Throws std::bad_alloc when memory runs out, and std::runtime_error only for a
// candidate far longer than kLongestDecidedCandidate that exceeds the engine's limits.
bool IsValidEmailAddress(std::string_view candidate);

}  // namespace corvina
