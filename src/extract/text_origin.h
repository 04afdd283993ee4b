// Where a text that a run reads stands in its input.
#pragma once

#include <cstdint>
#include <string>

#include "header_context.h"

namespace corvina {

// A file's own bytes are read as they stand: byte k of the text is byte k of
// the input, and each line's place comes from the text's own header lines.
// A text decoded from the input stands for other bytes: a decoded body or
// header value as a whole stands for the encoded bytes it came from (stride
// 0), narrowed UTF-16 for two bytes a character (stride 2), and its place is
// that of where it came from.
struct TextOrigin {
    std::uint64_t start = 0;          // the input offset of the text's first byte
    std::uint32_t stride = 1;         // input bytes a text byte stands for
    Place place = Place::kUndecided;  // of the whole text; kUndecided: by its header lines

    std::uint64_t InputOffset(std::uint64_t textOffset) const {
        return start + stride * textOffset;
    }
};

// A text recovered from an input (decoded, say) and where it stands there.
struct OriginText {
    std::string text;
    TextOrigin origin;
};

}  // namespace corvina
