// --decode: after a file's raw scan, the texts it holds encoded are read by
// the same run, as the same input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "extract/extraction_run.h"
#include "extract/read_loop.h"

namespace corvina::cli {

// A file's bytes as its raw scan reads them, kept for decoding when the
// whole file fits under the decoding size cap; a larger one is dropped as
// soon as it shows to be larger.
class KeptBytes {
  public:
    // A new file of `length` bytes; standard input's length is not known
    // until its end, so it is kept until it shows to be larger.
    void Start(std::optional<std::int64_t> length);
    void Add(std::string_view chunk);
    // Every byte read is kept.
    bool Complete() const { return keeping_; }
    std::string_view bytes() const { return bytes_; }

  private:
    std::string bytes_;  // its capacity stays for the next file
    bool keeping_ = false;
};

// Decodes the bytes of the input at `index` and reads each decoded text
// through the run, in document order; the new addresses go to the sink, and
// a sink that no longer attempts anything (enough found) ends the reading.
void ReadDecodedTexts(std::string_view bytes, std::size_t index, ExtractionRun& run,
                      ReadSink& sink);

}  // namespace corvina::cli
