/*
 * Tests MayHideText, which says whether bytes hold something only decoding reveals: encoded words,
 * a base64, quoted-printable or x-uuencode transfer encoding, or a UTF-16 or UTF-7 charset.
 */
#include "decode/mime_hints.h"

#include <gtest/gtest.h>

namespace corvina::decode {
namespace {

// Names and values match in any case, quoted or not; a bare Transfer-Encoding field, an unknown
// charset or the words outside a header field do not count.
TEST(MayHideText, OnlyEncodingsAndCharsetsThatHideTextSendAMessageToTheParser) {
    const struct {
        std::string_view bytes;
        bool hides;
    } cases[] = {
        {"From: a@example.com\r\nSubject: hi\r\n\r\nb@example.com\r\n", false},
        {"Content-Transfer-Encoding: 7bit\r\nContent-Type: text/plain; charset=utf-8\r\n", false},
        {"Content-Type: text/plain; charset=\"iso-8859-1\"\r\n", false},
        {"Subject: =?utf-8?q?hi?=\r\n", true},
        {"Content-Transfer-Encoding: base64\r\n", true},
        {"content-transfer-encoding:QUOTED-PRINTABLE\n", true},
        {"CONTENT-TRANSFER-ENCODING: \"x-uuencode\"\n", true},
        {"Content-Type: text/plain; CHARSET=\"UTF-16LE\"\r\n", true},
        {"Content-Type: text/plain; charset=utf-7\r\n", true},
        {"Content-Type: text/plain; charset=no-such-charset\r\n", false},
        {"Transfer-Encoding: base64\r\n", false},
        {"base64 charset=", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MayHideText(c.bytes), c.hides) << c.bytes;
}

}  // namespace
}  // namespace corvina::decode
