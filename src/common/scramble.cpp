/*
 * Scrambles and unscrambles text by adding or subtracting the key's byte codes position by
 * position, cycling through the key. Transform walks the text once and calls yield before each
 * character, and the two public functions differ only in the combining step.
 */
#include "scramble.h"

namespace corvina {
namespace {

constexpr int kHighestCode = 255;

int CodeOf(char c) { return static_cast<unsigned char>(c); }

// Combines each code with the key's code at the same (cyclic) position.
template <typename Combine>
std::string Transform(std::string_view text, std::string_view key, const YieldFunction& yield,
                      Combine combine) {
    std::string result;
    result.reserve(text.size());
    size_t keyPosition = 0;
    for (char c : text) {
        if (yield) yield();
        // An empty key adds 0 to every code, so the text comes back unchanged.
        const int keyCode = key.empty() ? 0 : CodeOf(key[keyPosition]);
        if (!key.empty()) keyPosition = (keyPosition + 1) % key.size();
        result.push_back(static_cast<char>(combine(CodeOf(c), keyCode)));
    }
    return result;
}

}  // namespace

std::string ScrambleText(std::string_view text, std::string_view key, const YieldFunction& yield) {
    return Transform(text, key, yield, [](int code, int keyCode) {
        const int value = code + keyCode;
        // Wraps by 255, not 256: 200 + 100 = 300 becomes 45, and unscrambling gives 45 - 100 =
        // -55, which becomes 200 again.
        return value > kHighestCode ? value - kHighestCode : value;
    });
}

std::string UnscrambleText(std::string_view text, std::string_view key,
                           const YieldFunction& yield) {
    return Transform(text, key, yield, [](int code, int keyCode) {
        const int value = code - keyCode;
        // A result below 1 wraps up by 255, so a difference of 0 gives 255.
        return value < 1 ? value + kHighestCode : value;
    });
}

}  // namespace corvina
