// The two ends of a run on many machines: a run that writes a shard file
// (its scan is corvina-extract's own), and the merge of shard files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/failure_reporter.h"
#include "error_messages.h"
#include "options.h"
#include "run_stats.h"
#include "shard_file.h"

namespace corvina::cli {

// Where --shard-out writes: a file, or standard output ("") for "-".
std::string ShardOutputPath(const Options& options);

// Passes failures on and keeps their descriptions, so a shard can carry them
// to the merge.
class RecordingReporter : public FailureReporter {
  public:
    RecordingReporter(FailureReporter& reporter, std::vector<std::string>& descriptions)
        : reporter_(reporter), descriptions_(descriptions) {}
    void Report(const StepFailure& failure) override {
        descriptions_.push_back(failure.description);
        reporter_.Report(failure);
    }

  private:
    FailureReporter& reporter_;
    std::vector<std::string>& descriptions_;
};

// The shard's number of inputs and what its run read.
void FinishShardSummary(ShardSummary& summary, std::size_t inputCount, const RunStats& stats);

// corvina-extract --merge: reads every shard file named (and listed), refuses
// the merge when one cannot be read, is damaged, overlaps another or follows
// inputs no shard holds (nothing is written), and otherwise writes the
// merged addresses as one run over all the shards' inputs would, reporting
// again the inputs that run could not read. Returns the exit status.
int RunMerge(const Options& options, ErrorMessages& errors);

}  // namespace corvina::cli
