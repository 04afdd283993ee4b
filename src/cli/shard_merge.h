// Shards of one ordered list of inputs merged into what one run over the
// whole list finds.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "run_stats.h"
#include "shard_file.h"

namespace corvina::cli {

struct MergedShards {
    // One record per distinct address (the letter-case rule of the run's
    // seen-address set), in order of first occurrence over the whole list:
    // the first spelling, the counts added up, the places joined.
    std::vector<AddressRecord> records;
    std::map<std::size_t, std::string> inputNames;  // the records' first inputs
    // What the runs reported, in the order one run reports it: the failures
    // tied to no input first, then each input that could not be read.
    std::vector<std::string> failures;
    RunStats stats;  // files and bytes of every shard; addresses counted here
};

// Shards in any order; throws ShardError naming two shards that cover the
// same input (one shard given twice, or shards of different lists), which
// would count addresses twice.
MergedShards MergeShards(const std::vector<Shard>& shards);

}  // namespace corvina::cli
