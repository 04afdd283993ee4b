#include "mime_hints.h"

#include <array>
#include <cstring>

#include "charset_kind.h"
#include "extract/ascii_case.h"

namespace corvina::decode {
namespace {

constexpr std::string_view kTransferEncoding = "content-transfer-encoding";
constexpr std::string_view kCharset = "charset";
constexpr std::array<std::string_view, 5> kHidingEncodings = {"base64", "quoted-printable",
                                                              "x-uuencode", "uuencode", "x-uue"};

// The value that follows a field's ":" or a parameter's "=": white space
// and a quote passed over, up to the next white space, ";" or quote.
std::string_view ValueAfter(std::string_view bytes, std::size_t at) {
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '"')) ++at;
    std::size_t end = at;
    while (end < bytes.size() && !std::strchr(" \t\r\n;\"", bytes[end]) && bytes[end] != '\0')
        ++end;
    return bytes.substr(at, end - at);
}

// Calls `found` with the position of each `mark` that ends `name`, until it
// returns true.
template <typename Found>
bool AnyAfterName(std::string_view bytes, char mark, std::string_view name, Found found) {
    const char* begin = bytes.data();
    const char* end = begin + bytes.size();
    for (const char* at = begin; at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, mark, static_cast<std::size_t>(end - at)));
        if (!at) return false;
        const auto position = static_cast<std::size_t>(at - begin);
        if (position >= name.size() &&
            EqualsLowerCase(bytes.substr(position - name.size(), name.size()), name) &&
            found(ValueAfter(bytes, position + 1)))
            return true;
    }
    return false;
}

}  // namespace

bool MayHideText(std::string_view bytes) {
    if (bytes.find("=?") != std::string_view::npos) return true;
    const bool hidingEncoding =
        AnyAfterName(bytes, ':', kTransferEncoding, [](std::string_view value) {
            for (std::string_view encoding : kHidingEncodings)
                if (EqualsLowerCase(value, encoding)) return true;
            return false;
        });
    return hidingEncoding || AnyAfterName(bytes, '=', kCharset, [](std::string_view value) {
               return !value.empty() && KindOfCharset(value) == CharsetKind::kHidesAscii;
           });
}

}  // namespace corvina::decode
