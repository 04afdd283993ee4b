// Whether a file starts like a mail message or an mbox mailbox, judged from
// its first line, so that only such files are handed to the MIME parser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvina::decode {

enum class MessageShape {
    kNone,     // anything else: scanned raw only
    kMessage,  // the first line is a header field ("Name: value")
    kMbox,     // the first line is an mbox separator ("From ...")
};

// The shape of a file from its first bytes. A UTF-8 byte-order mark before
// them is passed over (see kUtf8ByteOrderMark).
MessageShape ShapeOf(std::string_view bytes);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// True when the first line ends with a CR that no LF follows: such a file
// uses bare CRs as line ends, which the MIME parser does not see as ends.
bool HasBareCrLineEnds(std::string_view bytes);

// The bytes with every bare CR turned into a LF; offsets stay as they were.
std::string WithLfForBareCr(std::string_view bytes);

}  // namespace corvina::decode
