// Shards of one ordered list of inputs merged into what one run over the
// whole list finds, one shard at a time, so a merge holds one shard and the
// merged addresses, never every shard at once.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "extract/seen_addresses.h"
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

class ShardMerger {
  public:
    // Takes in one shard; shards may come in any order.
    void Add(Shard shard);
    // Everything taken in. Throws ShardError naming two shards that cover
    // the same input (one shard given twice, or shards of different lists),
    // which would count addresses twice, or inputs before a shard's first
    // that no shard holds, whose addresses would be missing.
    MergedShards Finish() &&;

  private:
    struct Part {
        std::string source;
        ShardSummary summary;
    };
    void CheckEveryInputHeldOnce();

    std::vector<Part> parts_;
    SeenAddressSet seen_;
    std::vector<AddressRecord> records_;  // by the seen set's index
    // Where each record stands in its shard: among the addresses first found
    // in one input (always one shard's), the shard's order is the run's.
    std::vector<std::size_t> ranks_;
    std::map<std::size_t, std::string> inputNames_;
};

}  // namespace corvina::cli
