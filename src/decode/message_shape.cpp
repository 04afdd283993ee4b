/*
 * Judges from a file's first bytes whether it is an mbox, a message or neither, and turns bare CRs
 * into LFs byte for byte, so offsets into the copy match the original.
 */
#include "message_shape.h"

namespace corvina::decode {
namespace {

// Printable ASCII other than ":", as in a field name.
bool IsNameByte(unsigned char c) { return c >= 33 && c <= 126 && c != ':'; }

}  // namespace

MessageShape ShapeOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    if (bytes.starts_with("From ")) return MessageShape::kMbox;
    std::size_t at = 0;
    while (at < bytes.size() && IsNameByte(static_cast<unsigned char>(bytes[at]))) ++at;
    // "Subject: x" stops at 7 on the colon and gives kMessage; an empty name or a first line with
    // no colon gives kNone.
    return at > 0 && at < bytes.size() && bytes[at] == ':' ? MessageShape::kMessage
                                                           : MessageShape::kNone;
}

bool HasBareCrLineEnds(std::string_view bytes) {
    const std::size_t end = bytes.find_first_of("\r\n");
    return end != std::string_view::npos && bytes[end] == '\r' &&
           (end + 1 == bytes.size() || bytes[end + 1] != '\n');
}

std::string WithLfForBareCr(std::string_view bytes) {
    std::string text(bytes);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
    return text;
}

}  // namespace corvina::decode
