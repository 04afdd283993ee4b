/*
 * Classifies a charset name by whether ASCII text stays as ASCII bytes. Common names and prefixes
 * are answered from fixed lists. Any other name is tested by converting a probe string from UTF-8
 * through GMime's iconv and comparing the bytes that come out. Names are lowercased first, so the
 * lists and the converter see one spelling.
 */
#include "charset_kind.h"

#include <gmime/gmime.h>

#include <array>
#include <string>

#include "extract/ascii_case.h"

namespace corvina::decode {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = LowerAsciiChar(c);
    return lower;
}

bool IsCommonAsciiCharset(const std::string& name) {
    static constexpr std::array<std::string_view, 5> kNames = {"us-ascii", "ascii", "utf-8", "utf8",
                                                               "iso-8859-1"};
    static constexpr std::array<std::string_view, 5> kPrefixes = {"iso-8859-", "windows-125",
                                                                  "koi8-", "gb", "big5"};
    for (std::string_view known : kNames)
        if (name == known) return true;
    for (std::string_view prefix : kPrefixes)
        if (name.starts_with(prefix)) return true;
    return false;
}

}  // namespace

CharsetKind KindOfCharset(std::string_view name) {
    const std::string lower = Lower(name);
    if (IsCommonAsciiCharset(lower)) return CharsetKind::kKeepsAscii;
    // The target comes first: the probe is converted from UTF-8 into the named charset.
    iconv_t converter = g_mime_iconv_open(lower.c_str(), "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return CharsetKind::kUnknown;
    // The characters an address and its neighbours are made of.
    static constexpr std::string_view kProbe = "Az09@.-_+ <>:\n";
    std::string probe(kProbe);
    // The 14-byte probe fits even at four bytes a character (56 bytes).
    std::array<char, 64> converted{};
    char* in = probe.data();
    std::size_t inLeft = probe.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Also the bytes that end the text, as a stateful charset writes them.
    if (result != static_cast<std::size_t>(-1)) iconv(converter, nullptr, nullptr, &out, &outLeft);
    g_mime_iconv_close(converter);
    const std::string_view written(converted.data(), converted.size() - outLeft);
    // The converter is closed before this check, so it is released on both paths.
    if (result == static_cast<std::size_t>(-1)) return CharsetKind::kUnknown;
    // Any difference in bytes, such as UTF-16's zero bytes, counts as kHidesAscii.
    return written == kProbe ? CharsetKind::kKeepsAscii : CharsetKind::kHidesAscii;
}

}  // namespace corvina::decode
