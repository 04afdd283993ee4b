// Tidying of paths built by joining a folder and a name.
#pragma once

#include <string>
#include <string_view>

namespace corvina {

// The Windows rule: every non-overlapping pair of backslashes, scanned once
// from the left, becomes one ("a\\\b" gives "a\\b"); a path that starts with a
// backslash gets exactly two in front, which keeps \\server\share paths.
std::string CollapseBackslashes(std::string_view path);

// The POSIX rule: every run of "/" becomes one, the leading run included
// (there are no network paths written with a doubled leading separator).
std::string CollapseSlashes(std::string_view path);

// The rule of the platform the program runs on.
std::string CollapseSeparators(std::string_view path);

}  // namespace corvina
