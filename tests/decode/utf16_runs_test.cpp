/*
 * Tests FindUtf16Runs. It finds stretches of UTF-16 text, little- or big-endian and at any byte
 * offset, whose characters all fit in Latin-1, and gives each run's byte offset and its text
 * narrowed to one byte per character.
 */
#include "decode/utf16_runs.h"

#include <gtest/gtest.h>

#include "encoded_mail.h"

namespace corvina::decode {
namespace {

using namespace std::string_literals;
using testing::Utf16Le;

// Big-endian: the zero high byte comes before each character.
std::string Utf16Be(std::string_view text) {
    std::string bytes;
    for (char c : text) {
        bytes += '\0';
        bytes += c;
    }
    return bytes;
}

struct Found {
    std::uint64_t offset;
    std::string narrowed;
    bool operator==(const Found&) const = default;
};

std::vector<Found> Runs(std::string_view bytes) {
    std::vector<Found> found;
    for (const Utf16Run& run : FindUtf16Runs(bytes)) found.push_back({run.offset, run.narrowed});
    return found;
}

// A byte-order mark is not part of the run, so those runs start at offset 2; the first address's
// 17 characters take 34 bytes and the character outside Latin-1 takes two more, so the second run
// starts at 36.
TEST(Utf16Runs, FindsLittleAndBigEndianRunsWhereverTheyStart) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Found> runs;
    } cases[] = {
        {"little-endian with a byte-order mark",
         "\xFF\xFE"s + Utf16Le("mail a@example.com\r\n"),
         {{2, "mail a@example.com\r\n"}}},
        {"big-endian with a byte-order mark",
         "\xFE\xFF"s + Utf16Be("mail b@example.com"),
         {{2, "mail b@example.com"}}},
        {"at an odd offset in binary data",
         "\x01\x02\x03"s + Utf16Le("c@example.com") + "\x00\x00"s,
         {{3, "c@example.com"}}},
        {"two runs cut by a character outside Latin-1",
         Utf16Le("first@example.com") + "\x3A\x04"s + Utf16Le("second@example.com"),
         {{0, "first@example.com"}, {36, "second@example.com"}}},
        {"Latin-1 letters stay in the run",
         Utf16Le("Ren\xE9 rene@example.fr"),
         {{0, "Ren\xE9 rene@example.fr"}}},
        {"seven characters are too few", "\x01"s + Utf16Le("a@b.com") + "\x01\x01"s, {}},
        {"eight are enough", Utf16Le("a@b.com ") + "\x01\x01"s, {{0, "a@b.com "}}},
        {"no zero byte at all", "plain text, jane@example.com", {}},
        {"zero bytes that pair with nothing printable",
         "\x00\x00\x00\x01\x00\x02\x00\x03"s
         "\x00\x04\x00\x05\x00\x06\x00\x07\x00"s,
         {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Runs(c.bytes), c.runs) << c.what;
}

}  // namespace
}  // namespace corvina::decode
