#include "platform/win32_text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace corvina {
namespace {

TEST(Win32Text, Utf8AndUtf16ConvertBothWays) {
    const struct {
        std::string utf8;
        std::wstring utf16;
    } cases[] = {
        {"", L""},
        {"plain.eml", L"plain.eml"},
        {"caf\xc3\xa9", L"caf\u00e9"},
        {"\xe2\x82\xac", L"\u20ac"},
        {"\xf0\x9f\x93\xa7", L"\U0001F4E7"},  // a surrogate pair in UTF-16
        {"a\xed\xa0\x80z", std::wstring(L"a") + wchar_t(0xD800) + L"z"},  // a lone surrogate
        {"\xed\xbf\xbf", std::wstring(1, wchar_t(0xDFFF))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideFromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8FromWide(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Win32Text, TextThatIsNotUtf8HasNoWideForm) {
    for (const char* text : {
             "\xe9t\xe9",         // Latin-1
             "\xc0\xaf",          // overlong "/"
             "\xe0\x80\xaf",      // overlong in three bytes
             "\xe2\x82",          // cut short
             "\x80",              // a stray continuation byte
             "\xf4\x90\x80\x80",  // beyond U+10FFFF
             "\xf8\x88\x80\x80\x80",
             "\xed\xa0\xbd\xed\xb3\xa7",  // a pair written as two halves
         }) {
        EXPECT_FALSE(WideFromUtf8(text)) << text;
    }
}

TEST(Win32Text, SystemErrorTextIsTheSystemsSentence) {
    const std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '.');
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(SystemErrorText(0x2FFFFFFF), "Windows error 805306367");  // no message known
}

}  // namespace
}  // namespace corvina
