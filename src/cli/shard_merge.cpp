/*
 * Merges shards one at a time. Add folds each record into a seen-address set, keeping records_ and
 * ranks_ in step with it. Finish runs once on an rvalue: it checks that the shards' input ranges
 * meet without gap or overlap, adds up counts and failures in list order, and sorts the records by
 * first input and rank.
 */
#include "shard_merge.h"

#include <algorithm>
#include <numeric>

namespace corvina::cli {

void ShardMerger::Add(Shard shard) {
    for (std::size_t rank = 0; rank < shard.records.size(); ++rank) {
        AddressRecord& record = shard.records[rank];
        // records_ and ranks_ grow only when seen_ gains an address, so one index from seen_
        // serves all three.
        const std::size_t index = seen_.IndexOf(record.address);
        if (index == SeenAddressSet::npos) {
            seen_.Insert(record.address);
            records_.push_back(std::move(record));
            ranks_.push_back(rank);
            continue;
        }
        AddressRecord& known = records_[index];
        known.count += record.count;
        known.seenIn |= record.seenIn;
        // Shards hold different inputs: the earlier input has the first
        // occurrence, and its spelling.
        if (record.firstFile < known.firstFile) {
            known.address = std::move(record.address);
            known.firstFile = record.firstFile;
            known.firstOffset = record.firstOffset;
            // The rank follows the first occurrence, because Finish orders records within an input
            // by that input's shard rank.
            ranks_[index] = rank;
        }
    }
    // std::map::merge moves only indexes not yet present; the names already held are kept.
    inputNames_.merge(shard.inputNames);
    parts_.push_back({std::move(shard.source), std::move(shard.summary)});
}

void ShardMerger::CheckEveryInputHeldOnce() {
    std::stable_sort(parts_.begin(), parts_.end(),
                     [](const Part& a, const Part& b) { return a.summary.base < b.summary.base; });
    const Part* reaching = nullptr;  // the part whose inputs reach furthest so far
    const auto end = [](const Part& part) { return part.summary.base + part.summary.inputCount; };
    for (const Part& part : parts_) {
        // An empty shard holds no input, so it can neither overlap nor close a gap.
        if (part.summary.inputCount == 0) continue;
        if (reaching && end(*reaching) > part.summary.base)
            throw ShardError(reaching->source + " and " + part.source + " both hold input " +
                             std::to_string(part.summary.base) +
                             " (the same shard twice, or shards of different runs)");
        // A merge without some inputs' shard would look whole and miss their
        // addresses. (A missing last shard leaves no gap to see.)
        const std::size_t expected = reaching ? end(*reaching) : 0;
        // With one shard covering 0 to 2 and the next at base 5, expected is 3 and last is 4, so
        // the message names inputs 3 to 4.
        if (part.summary.base > expected) {
            const std::size_t last = part.summary.base - 1;
            throw ShardError("no shard holds " +
                             (last == expected ? "input " + std::to_string(expected)
                                               : "inputs " + std::to_string(expected) + " to " +
                                                     std::to_string(last)) +
                             ", before those of " + part.source + " (a shard is missing)");
        }
        if (!reaching || end(part) > end(*reaching)) reaching = &part;
    }
}

MergedShards ShardMerger::Finish() && {
    CheckEveryInputHeldOnce();
    MergedShards merged;
    std::vector<ShardInputError> inputErrors;
    for (Part& part : parts_) {  // in list order now
        const ShardSummary& summary = part.summary;
        merged.stats.filesRead += summary.filesRead;
        merged.stats.filesUnreadable += summary.filesUnreadable;
        merged.stats.bytes += summary.bytes;
        merged.failures.insert(merged.failures.end(), summary.troubles.begin(),
                               summary.troubles.end());
        inputErrors.insert(inputErrors.end(), summary.inputErrors.begin(),
                           summary.inputErrors.end());
    }
    // Puts the input errors in whole-list order after every trouble, as one run reports them.
    std::stable_sort(inputErrors.begin(), inputErrors.end(),
                     [](const auto& a, const auto& b) { return a.input < b.input; });
    for (ShardInputError& error : inputErrors) merged.failures.push_back(std::move(error.message));

    std::vector<std::size_t> order(records_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Addresses first found in one input all come from the single shard holding it, so that
    // shard's ranks restore the run's order within the input.
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return std::pair(records_[a].firstFile, ranks_[a]) <
               std::pair(records_[b].firstFile, ranks_[b]);
    });
    merged.records.reserve(order.size());
    for (std::size_t index : order) {
        AddressRecord& record = records_[index];
        // Several records can share a first input, so its name is moved out for the first of them
        // only.
        if (!merged.inputNames.contains(record.firstFile))
            merged.inputNames.emplace(record.firstFile, std::move(inputNames_[record.firstFile]));
        merged.records.push_back(std::move(record));
    }
    merged.stats.addresses = merged.records.size();
    return merged;
}

}  // namespace corvina::cli
