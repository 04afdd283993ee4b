// Characters and their Windows-1252 bytes, as the results files hold them.
#include "output/ansi_text.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

// Each case checks three things together: the character count of the UTF-8 input, the Windows-1252
// bytes it turns into, and the length of those bytes. Unmappable, malformed and truncated input
// all count, and each counted character must give exactly one byte, with "?" where there is none.
TEST(AnsiText, OneByteForEveryCountedCharacter) {
    struct Case {
        const char* name;
        std::string utf8;
        int characters;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII", "ann@example.org", 15, "ann@example.org"},
        {"empty", "", 0, ""},
        {"Latin-1 letters", "Jos\xC3\xA9 M\xC3\xBCller", 11, "Jos\xE9 M\xFCller"},
        {"code page's own 0x80 to 0x9F", "\xE2\x82\xAC\xE2\x80\x9Cq\xE2\x80\x9D\xC5\xA0", 5,
         "\x80\x93q\x94\x8A"},
        {"undefined slots round-trip", "\xC2\x81\xC2\x8D", 2, "\x81\x8D"},
        {"other C1 controls have no byte", "\xC2\x80", 1, "?"},
        {"outside the code page", "\xE4\xB8\xAD@x.cn", 6, "?@x.cn"},
        {"beyond the basic plane", "\xF0\x9F\x98\x80!", 2, "?!"},
        {"malformed bytes count one each", "a\xFF\xC3(", 4,
         "a?"
         "?("},
        {"truncated sequence at the end", "ab\xE2\x82", 4, "ab??"},
        {"overlong form", "\xC0\xAF", 2, "??"},
        {"encoded surrogate", "\xED\xA0\x80", 3, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CharacterCount(c.utf8), c.characters);
        EXPECT_EQ(ToWindows1252(c.utf8), c.bytes);
        // This ties the two functions together. If one change made a malformed byte count once but
        // write twice, or the reverse, this would fail even with one of the two expectations above
        // updated to match.
        EXPECT_EQ(static_cast<int>(ToWindows1252(c.utf8).size()), c.characters);
    }
}

}  // namespace
}  // namespace corvina
