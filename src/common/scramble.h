// The reversible scramble that keeps the recorded sample list out of plain sight.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace corvina {

// Called once before each character, so a long text never freezes the window.
using YieldFunction = std::function<void()>;

// Adds the key's codes (used cyclically) to the text's codes 0 to 255; a sum above
// 255 wraps by subtracting 255. The result has the text's length.
std::string ScrambleText(std::string_view text, std::string_view key,
                         const YieldFunction& yield = {});

// Undoes ScrambleText for every code from 1 to 255 (code 0 comes back as 255).
std::string UnscrambleText(std::string_view text, std::string_view key,
                           const YieldFunction& yield = {});

}  // namespace corvina
