// A text recovered from a file by decoding: what the raw scan could not read.
#pragma once

#include <string>

#include "extract/text_origin.h"

namespace corvina::decode {

struct DecodedText {
    std::string text;
    TextOrigin origin;  // where in the file it came from, and what kind of place that is
};

}  // namespace corvina::decode
