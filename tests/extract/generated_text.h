// Text for holding the streams against the reference: address-like tokens,
// delimiters, header-like lines and odd bytes, so that pieces and lines of
// every shape meet every cut.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace corvina::testing {

// Appends tokens drawn uniformly from the list until the text reaches length bytes, so it may
// overshoot by up to one token. A seed gives the same text every time on the same standard
// library.
inline std::string GeneratedText(unsigned seed, size_t length) {
    // Entries listed twice, such as ".", are drawn twice as often. Besides address pieces and
    // delimiters, the list holds whole addresses, a NUL byte, lone CR and LF, bytes above 0x7F,
    // and line starts shaped like header fields, mbox From lines, boundaries, an attached-message
    // Content-Type, blank lines and folded lines.
    static const std::vector<std::string> kTokens = {"a",
                                                     "Bob",
                                                     "x9",
                                                     "@",
                                                     ".",
                                                     ".",
                                                     "-",
                                                     "_",
                                                     "+",
                                                     " ",
                                                     "\r\n",
                                                     "\t",
                                                     ",",
                                                     ";",
                                                     "<",
                                                     ">",
                                                     "com",
                                                     "org",
                                                     "EXAMPLE",
                                                     "co",
                                                     "1",
                                                     "255",
                                                     "[",
                                                     "]",
                                                     "\xA0",
                                                     "\xE9",
                                                     "\r",
                                                     "\n",
                                                     "mailto:",
                                                     "&gt;",
                                                     "joe@example.com",
                                                     "Joe@Example.COM",
                                                     "a.b@c-d.ef.",
                                                     "x@[10.0.0.1]",
                                                     std::string(1, '\0'),
                                                     "\r\nMessage-ID: ",
                                                     "\nTo: ",
                                                     "\nFrom x",
                                                     "\n--b\n",
                                                     "\nContent-Type: message/rfc822\n",
                                                     "\n\n",
                                                     "\n "};
    std::mt19937 random(seed);
    // Both bounds are inclusive, hence size - 1.
    std::uniform_int_distribution<size_t> pick(0, kTokens.size() - 1);
    std::string text;
    while (text.size() < length) text += kTokens[pick(random)];
    return text;
}

}  // namespace corvina::testing
