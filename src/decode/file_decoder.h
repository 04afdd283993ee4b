// Decoding one file: the texts its raw bytes hide, for the same engine.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "decoded_text.h"

namespace corvina::decode {

// Larger files are scanned raw only: decoding holds the whole file in memory.
inline constexpr std::size_t kMaxDecodedFileSize = std::size_t{64} << 20;

// The texts the file's bytes hold encoded, in document order (by where each
// came from): those of a message or mbox (DecodeMessages), for a file that
// starts like one, and the UTF-16 runs of the raw bytes. A file that is no
// message gives only its UTF-16 runs; a plain ASCII message gives nothing.
// Self-contained and safe to call from several threads at once, once GMime
// is initialised (GMimeLibrary).
std::vector<DecodedText> DecodeFile(std::string_view bytes);

}  // namespace corvina::decode
