/*
 * Converts between UTF-8 and UTF-16 by hand and turns Win32 error codes into text. Utf8FromWide
 * writes an unpaired surrogate as its own three bytes, and WideFromUtf8 accepts exactly that form
 * back. WideFromUtf8 refuses overlong forms, code points past U+10FFFF and a surrogate pair split
 * into two three-byte halves, so a name read from the system converts back to the same UTF-16.
 */
#include "platform/win32_text.h"

#include <windows.h>

namespace corvina {
namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// 0xE9 gives 0xC3 0xA9; an unpaired surrogate such as 0xD800 takes the three-byte branch and gives
// 0xED 0xA0 0x80.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::wstring& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<wchar_t>(c);
    } else {
        // U+1F600: 0xF600 splits into 0x3D and 0x200, giving 0xD83D 0xDE00; a lone surrogate is
        // below 0x10000 and stays one unit.
        c -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (c >> 10));
        out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::optional<std::wstring> WideFromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, and is refused; F4 90 80 80 decodes to 0x110000 and
        // fails the range check.
        const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (overlong || c > 0x10FFFF) return std::nullopt;
        // A surrogate pair written as two three-byte halves is not a lone
        // surrogate: Utf8FromWide never writes it, so it is refused.
        if (IsHighSurrogate(c) && i + 4 < text.size() &&
            static_cast<unsigned char>(text[i + 3]) == 0xED &&
            (static_cast<unsigned char>(text[i + 4]) & 0xF0) == 0xB0) {
            return std::nullopt;
        }
        AppendUtf16(out, c);
        i += length;
    }
    return out;
}

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char16_t>(text[i]);
        // A high surrogate joins the next unit only when that unit is a low one: 0xD83D 0xDE00
        // gives 0x1F600. A lone half goes to AppendUtf8 unchanged and becomes three bytes.
        if (IsHighSurrogate(c) && i + 1 < text.size() &&
            IsLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string SystemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr) text = Utf8FromWide(std::wstring_view(buffer, length));
    ::LocalFree(buffer);
    // Trimming the trailing line break, spaces and full stop leaves the bare sentence; a message
    // of only such characters ends up empty.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.')) {
        text.pop_back();
    }
    // An unknown code or a failed lookup gives, for example, "Windows error 12345".
    if (text.empty()) text = "Windows error " + std::to_string(code);
    return text;
}

}  // namespace corvina
