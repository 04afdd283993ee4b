#include "valid_utf8.h"

#include "common/utf8.h"

namespace corvina::cli {

std::string ValidUtf8(std::string_view bytes) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const Utf8Character c = DecodeUtf8(bytes, i);
        if (c.length != 0) {
            text.append(bytes.substr(i, c.length));
            i += c.length;
        } else {
            text += kReplacement;
            i += c.illFormedLength;
        }
    }
    return text;
}

}  // namespace corvina::cli
