#include "shard_merge.h"

#include <algorithm>

#include "extract/seen_addresses.h"

namespace corvina::cli {
namespace {

// The shards by their first input; those that share an input are refused.
std::vector<const Shard*> InListOrder(const std::vector<Shard>& shards) {
    std::vector<const Shard*> ordered;
    for (const Shard& shard : shards) ordered.push_back(&shard);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Shard* a, const Shard* b) {
        return a->summary.base < b->summary.base;
    });
    const Shard* reaching = nullptr;  // the shard whose inputs reach furthest so far
    for (const Shard* shard : ordered) {
        const ShardSummary& summary = shard->summary;
        if (summary.inputCount == 0) continue;
        if (reaching) {
            const ShardSummary& before = reaching->summary;
            if (before.base + before.inputCount > summary.base)
                throw ShardError(reaching->source + " and " + shard->source + " both hold input " +
                                 std::to_string(summary.base) +
                                 " (the same shard twice, or shards of different runs)");
        }
        if (!reaching || summary.base + summary.inputCount >
                             reaching->summary.base + reaching->summary.inputCount)
            reaching = shard;
    }
    return ordered;
}

}  // namespace

MergedShards MergeShards(const std::vector<Shard>& shards) {
    MergedShards merged;
    SeenAddressSet seen;
    std::vector<ShardInputError> inputErrors;
    // In list order, each shard's new addresses come after those of the
    // shards before it, in its own order of first occurrence: the order of one
    // run over the whole list.
    for (const Shard* shard : InListOrder(shards)) {
        const ShardSummary& summary = shard->summary;
        merged.stats.filesRead += summary.filesRead;
        merged.stats.filesUnreadable += summary.filesUnreadable;
        merged.stats.bytes += summary.bytes;
        merged.failures.insert(merged.failures.end(), summary.troubles.begin(),
                               summary.troubles.end());
        inputErrors.insert(inputErrors.end(), summary.inputErrors.begin(),
                           summary.inputErrors.end());
        for (const AddressRecord& record : shard->records) {
            const std::size_t index = seen.IndexOf(record.address);
            if (index == SeenAddressSet::npos) {
                seen.Insert(record.address);
                merged.records.push_back(record);
                continue;
            }
            // Shards are taken in list order, so the record kept is the one
            // of the address's first occurrence, with its spelling.
            AddressRecord& known = merged.records[index];
            known.count += record.count;
            known.seenIn |= record.seenIn;
        }
        merged.inputNames.insert(shard->inputNames.begin(), shard->inputNames.end());
    }
    std::stable_sort(inputErrors.begin(), inputErrors.end(),
                     [](const auto& a, const auto& b) { return a.input < b.input; });
    for (ShardInputError& error : inputErrors) merged.failures.push_back(std::move(error.message));
    merged.stats.addresses = merged.records.size();
    return merged;
}

}  // namespace corvina::cli
