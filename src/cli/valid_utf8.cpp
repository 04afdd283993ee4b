/*
 * Copies bytes into valid UTF-8. ASCII runs and well-formed characters pass through unchanged, and
 * each ill-formed part that DecodeUtf8 reports becomes one U+FFFD.
 */
#include "valid_utf8.h"

#include "common/utf8.h"

namespace corvina::cli {

std::string ValidUtf8(std::string_view bytes) {
    std::string text;
    AppendValidUtf8(text, bytes);
    return text;
}

void AppendValidUtf8(std::string& text, std::string_view bytes) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    // The output is never shorter than the input: each ill-formed part is 1 to 3 bytes and becomes
    // the 3-byte replacement.
    text.reserve(text.size() + bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Addresses and most paths are ASCII: such a run is copied at once.
        const std::size_t ascii = i;
        while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
        text.append(bytes.substr(ascii, i - ascii));
        if (i == bytes.size()) break;
        const Utf8Character c = DecodeUtf8(bytes, i);
        if (c.length != 0) {
            text.append(bytes.substr(i, c.length));
            i += c.length;
        } else {
            text += kReplacement;
            // illFormedLength is at least 1, so the loop always advances.
            i += c.illFormedLength;
        }
    }
}

}  // namespace corvina::cli
