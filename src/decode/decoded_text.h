// A text recovered from a file by decoding: what the raw scan could not read.
#pragma once

#include "extract/text_origin.h"

namespace corvina::decode {

// What the raw scan could not read, with where it came from in the file and
// what kind of place that is.
using DecodedText = OriginText;

}  // namespace corvina::decode
