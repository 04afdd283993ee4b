// A quick look through a message's bytes for anything the MIME parser could
// decode, so that plain messages skip the parser.
#pragma once

#include <string_view>

namespace corvina::decode {

// True when the bytes hold an encoded word ("=?"), a Content-Transfer-Encoding
// of base64, quoted-printable or uuencode, or a charset that hides ASCII text
// (KindOfCharset): anything else is text the raw scan reads as it is. Field
// names and values are compared without regard to letter case. Needs GMime
// initialised (for the charsets).
bool MayHideText(std::string_view bytes);

}  // namespace corvina::decode
