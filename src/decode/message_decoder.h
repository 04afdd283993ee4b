// The texts a message or an mbox mailbox holds encoded, decoded with GMime.
#pragma once

#include <string_view>
#include <vector>

#include "decoded_text.h"
#include "message_shape.h"

namespace corvina::decode {

// Walks every message of the bytes (one, or each of an mbox) part by part,
// nested messages included, and appends in document order:
//  - for each header field holding encoded words, their decoded text (the
//    rest of the value is left out: the raw scan has read it), as a header
//    or identifier field;
//  - for each leaf part whose transfer encoding (base64, quoted-printable,
//    uuencode) or declared charset (UTF-16, UTF-7, EBCDIC...) hides its
//    text, the decoded body, converted to UTF-8 where the charset is known,
//    and the UTF-16 runs of a body left unconverted, as body. Images, audio
//    and video are not decoded.
// Each text's origin is where its field or body starts in `bytes`. A
// malformed message gives what GMime can make of it. Needs GMime initialised
// (GMimeLibrary); safe to call from several threads at once.
void DecodeMessages(std::string_view bytes, MessageShape shape, std::vector<DecodedText>& out);

}  // namespace corvina::decode
