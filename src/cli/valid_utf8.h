// Text made safe to write as UTF-8, whatever bytes it came from.
#pragma once

#include <string>
#include <string_view>

namespace corvina::cli {

// The text with every byte sequence that is not well-formed UTF-8 replaced by
// U+FFFD, one for each maximal ill-formed part (as Unicode recommends):
// overlong forms, surrogates, code points above U+10FFFF and cut-off
// sequences included. Well-formed text comes back unchanged.
std::string ValidUtf8(std::string_view bytes);
// The same, appended to `text`.
void AppendValidUtf8(std::string& text, std::string_view bytes);

}  // namespace corvina::cli
