/*
 * Tests ShapeOf, which classifies a file's start as a message, an mbox or neither after skipping a
 * UTF-8 byte-order mark, and the helpers for bare CR line ends.
 */
#include "decode/message_shape.h"

#include <gtest/gtest.h>

namespace corvina::decode {
namespace {

// "From:" with a colon is a header field; "From" followed by a space and a sender is the mbox
// separator.
TEST(MessageShape, OnlyAHeaderFieldOrAnMboxSeparatorStartsAMessage) {
    const struct {
        std::string_view start;
        MessageShape shape;
    } cases[] = {
        {"Received: from mx\r\n", MessageShape::kMessage},
        {"X-Mozilla-Status: 0001\n", MessageShape::kMessage},
        {"From sender@example.com Mon Jan  1 00:00:00 2024\n", MessageShape::kMbox},
        {"\xEF\xBB\xBF"
         "From sender@example.com Mon Jan  1\n",
         MessageShape::kMbox},
        {"\xEF\xBB\xBF"
         "Subject: hi\n",
         MessageShape::kMessage},
        {"From: sender@example.com\n", MessageShape::kMessage},
        {"Dear Jane, write to jane@example.com\n", MessageShape::kNone},
        {": no name\n", MessageShape::kNone},
        {"\xFF\xFEH\0e\0", MessageShape::kNone},
        {"", MessageShape::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(ShapeOf(c.start), c.shape) << c.start;
}

// In these cases the first line end decides, and a later bare CR after a first CRLF or LF is left
// alone; WithLfForBareCr changes only a CR with no LF after it, keeping the length.
TEST(MessageShape, BareCrLineEndsBecomeLfsInPlace) {
    EXPECT_TRUE(HasBareCrLineEnds("From: a@example.com\rTo: b@example.com\r\r"));
    EXPECT_FALSE(HasBareCrLineEnds("From: a@example.com\r\nTo: b\r"));
    EXPECT_FALSE(HasBareCrLineEnds("From: a@example.com\nTo: b\r"));
    EXPECT_EQ(WithLfForBareCr("a\rb\r\nc\r"), "a\nb\r\nc\n");
}

}  // namespace
}  // namespace corvina::decode
