// Small files that hide addresses from a raw scan: encoded bodies and header
// words, nested and mbox messages, UTF-16 text. Each lists what the raw scan
// finds and what decoding adds after it, in order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvina::testing {

// One test input. The scan's full expected output is the raw addresses followed by the decoded
// ones.
struct EncodedMail {
    std::string name;
    std::string bytes;
    std::vector<std::string> raw;      // found without decoding, in order
    std::vector<std::string> decoded;  // found only by decoding, after the raw ones
};

// The text as UTF-16LE, two bytes a character (ASCII only).
inline std::string Utf16Le(std::string_view text) {
    // Appending a zero byte after each character gives little-endian UTF-16 only for ASCII input.
    // For example, "a@" becomes 'a', 0, '@', 0.
    std::string bytes;
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Each call builds a fresh vector. The cases with embedded zero bytes use string literals with the
// s suffix, because a plain char pointer would stop at the first zero.
inline std::vector<EncodedMail> EncodedMails() {
    using namespace std::string_literals;
    // This shared head declares the boundary b1, which each part below opens with "--b1" and
    // closes with "--b1--". Its From line supplies the first raw address in every case that uses
    // the head.
    const std::string multipartHead =
        "From: sender@example.com\r\nSubject: test\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n";
    // "=40" is the quoted-printable form of '@', so raw scanning cannot see bob's address. The
    // mbox case uses bare line feeds while the others use CRLF. The UTF-16 cases have empty raw
    // lists because zero bytes interleave every character. The truncated base64 part has neither
    // padding nor a closing boundary.
    return {
        {"base64_html_body",
         multipartHead +
             "--b1\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\nSee the HTML part.\r\n"
             "--b1\r\nContent-Type: text/html; charset=utf-8\r\n"
             "Content-Transfer-Encoding: base64\r\n\r\n"
             "PGh0bWw+PGJvZHk+PGEgaHJlZj0ibWFpbHRvOmh0bWwub25seUBleGFtcGxlLmNvbSI+d3JpdGU8\r\n"
             "L2E+PC9ib2R5PjwvaHRtbD4K\r\n--b1--\r\n",
         {"sender@example.com"},
         {"html.only@example.com"}},
        {"quoted_printable_soft_break_and_at",
         "From: sender@example.com\r\nContent-Type: text/plain; charset=utf-8\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
         "Write to jane.do=\r\ne@example.com or to bob=40example.org today.\r\n",
         // The soft break leaves the end of the address to the raw scan.
         {"sender@example.com", "e@example.com"},
         {"jane.doe@example.com", "bob@example.org"}},
        {"encoded_word_display_names",
         "From: =?UTF-8?B?SmFuZSBEb2UgamFuZS5lbmNvZGVkQGV4YW1wbGUuY29t?= "
         "<plain.sender@example.com>\r\n"
         "To: =?iso-8859-1?Q?Ren=E9_rene=40example.fr?= <r@example.fr>\r\n"
         "Subject: hello\r\n\r\nBody.\r\n",
         {"plain.sender@example.com", "r@example.fr"},
         {"jane.encoded@example.com", "rene@example.fr"}},
        {"nested_message_with_base64_body",
         multipartHead +
             "--b1\r\nContent-Type: text/plain\r\n\r\nForwarded below.\r\n"
             "--b1\r\nContent-Type: message/rfc822\r\n\r\n"
             "From: inner@example.org\r\nSubject: inner\r\n"
             "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             "SGlkZGVuIG5lc3RlZCBib2R5OiBuZXN0ZWQub25seUBleGFtcGxlLm9yZwo=\r\n"
             "--b1--\r\n",
         {"sender@example.com", "inner@example.org"},
         {"nested.only@example.org"}},
        {"mbox_of_two_messages",
         "From first@example.com Mon Jan  1 00:00:00 2024\n"
         "From: first@example.com\nContent-Transfer-Encoding: base64\n\n"
         "bWJveC5maXJzdEBleGFtcGxlLmNvbQ==\n\n"
         "From second@example.com Mon Jan  1 00:00:01 2024\n"
         "From: second@example.com\nContent-Transfer-Encoding: quoted-printable\n\n"
         "mbox.second=40example.com\n",
         {"first@example.com", "second@example.com"},
         {"mbox.first@example.com", "mbox.second@example.com"}},
        {"utf16le_file_with_bom",
         "\xFF\xFE"s + Utf16Le("Please write to utf16.bom@example.com\r\n"),
         {},
         {"utf16.bom@example.com"}},
        {"utf16le_run_in_binary_data",
         "\x89PNG\x00\x01\x02\x03\xFE\xED\x00\x00\x07"s + Utf16Le("mail: utf16.run@example.com") +
             "\x00\x00\x13\x37\xFF\x00"s,
         {},
         {"utf16.run@example.com"}},
        {"truncated_base64_part",
         multipartHead +
             "--b1\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n"
             "U3RhcnQgb2YgYSBjdXQgYm9keTogY3V0Lm9ubHlAZXhhbXBsZS5uZXQgYW5kIHRo",
         {"sender@example.com"},
         {"cut.only@example.net"}},
    };
}

}  // namespace corvina::testing
