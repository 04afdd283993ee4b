// Scans the run's inputs into the run, one index after the other, with
// worker threads reading and scanning ahead.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "extract/extraction_run.h"
#include "extract/parallel_extraction.h"
#include "extract/read_loop.h"

namespace corvina::cli {

// The threads a run uses: as asked, or one per processor core for 0.
unsigned ThreadsToUse(unsigned asked);

class InputScanner {
  public:
    // "-" among the inputs is standard input. With more than one thread, the
    // regular files are read ahead on that many workers. With `decode`, the
    // workers also decode each file (GMime initialised by the caller), and
    // its decoded texts follow its raw bytes, as ReadDecodedTexts reads them.
    InputScanner(const std::vector<std::string>& inputs, unsigned threads, bool knowledge,
                 bool decode);

    // Scans the input at `index` (indices rise from call to call) into the
    // run through the sink, as ExtractionRun::ReadFile reads it; throws
    // FileReadError for an input that cannot be opened or read. False when
    // the input is not read ahead (one thread, or standard input): the
    // caller reads it itself.
    bool Scan(std::size_t index, ExtractionRun& run, ReadSink& sink);

  private:
    std::unique_ptr<ParallelExtraction> parallel_;
};

}  // namespace corvina::cli
