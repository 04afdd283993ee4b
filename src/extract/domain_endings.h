// Whether an address ends in a domain ending that exists: a public suffix.
#pragma once

#include <string_view>

namespace corvina {

// True when the address's domain has a known ending: one of its endings (its
// last label, its last two labels, and so on up to the whole domain) is a
// public suffix of the Public Suffix List, as libpsl reads the list of the
// system (the publicsuffix package), or its own copy when that is missing.
// The list's implicit "*" rule, which makes every unlisted top-level label a
// suffix, does not count; its wildcard rules such as "*.ck" do. An address
// literal ("x@[1.2.3.4]") counts as known. Letter case does not matter.
// Throws std::runtime_error when no list can be loaded. Any thread may call it.
bool HasKnownEnding(std::string_view address);

}  // namespace corvina
