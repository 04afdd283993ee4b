// SetApplicationTitle's rule: the product title shortened to at most 40 characters.
#pragma once

#include <string>
#include <string_view>

namespace corvina {

inline constexpr std::string_view kProductTitle = "Corvina";
inline constexpr size_t kApplicationTitleMaxLength = 40;

// Cuts the title before its last space at least once, then again while it is
// longer than 40 characters. A title without a space (such as "Corvina") has
// nothing to cut and is kept whole; so is what remains once no space is left.
std::string ShortenedApplicationTitle(std::string_view productTitle);

}  // namespace corvina
