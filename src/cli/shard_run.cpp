/*
 * Merges shard files into one run's output. ReadShards parses each named shard into a ShardMerger,
 * reading standard input for "-". RunMerge refuses the merge with kExitTrouble if any shard failed
 * or the merger's Finish threw ShardError. Only after a finished merge does it report the shards'
 * recorded failures, pick the records to write and write them unless the run is quiet with no
 * output path. Statistics go to standard error when asked, and the exit status comes from whether
 * records were found and whether any error was reported.
 */
#include "shard_run.h"

#include <chrono>
#include <iostream>

#include "exit_status.h"
#include "path_lists.h"
#include "platform/read_to_end.h"
#include "platform/terminal.h"
#include "record_output.h"
#include "shard_merge.h"

namespace corvina::cli {
namespace {

// Failures of the merge itself belong to no procedure or step, so the path is empty and the step
// is 0.
void Report(ErrorMessages& errors, const std::string& message) {
    errors.Report(StepFailure{std::string(), 0, message});
}

// Every shard named, read, checked and taken in; false when one was refused
// (and reported).
bool ReadShards(const std::vector<std::string>& paths, ShardMerger& merger, ErrorMessages& errors) {
    // The loop keeps going after a bad shard, so every unreadable or damaged shard is reported in
    // one run, not only the first.
    bool allRead = true;
    for (const std::string& path : paths) {
        try {
            Shard shard = ParseShard(path == "-" ? ReadStandardInputToEnd() : ReadFileToEnd(path));
            // Set after parsing so that later merger errors can name the file, with "-" naming
            // standard input.
            shard.source = path;
            merger.Add(std::move(shard));
        } catch (const ReadToEndError& error) {
            Report(errors, path + ": " + error.what());
            allRead = false;
        } catch (const ShardError& error) {
            Report(errors, path + ": " + error.what());
            allRead = false;
        }
    }
    return allRead;
}

}  // namespace

std::string ShardOutputPath(const Options& options) {
    // "-" maps to the empty path, which stands for standard output.
    return options.shardOutput == "-" ? std::string() : options.shardOutput;
}

void FinishShardSummary(ShardSummary& summary, std::size_t inputCount, const RunStats& stats) {
    summary.inputCount = inputCount;
    summary.filesRead = stats.filesRead;
    summary.filesUnreadable = stats.filesUnreadable;
    summary.bytes = stats.bytes;
}

int RunMerge(const Options& options, ErrorMessages& errors) {
    if (options.inputs.empty()) throw UsageError("'--merge' needs the shard files to merge");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> paths = PathsToScan(options, StandardInputIsTerminal());
    // Nothing is written until every shard has been read whole: a merge that
    // lacks a shard would look complete and be wrong.
    ShardMerger merger;
    MergedShards merged;
    try {
        // Each bad shard is already reported; this throw only adds the closing message and shares
        // the early exit below.
        if (!ReadShards(paths, merger, errors)) throw ShardError("nothing was merged");
        merged = std::move(merger).Finish();
    } catch (const ShardError& error) {
        Report(errors, error.what());
        return kExitTrouble;
    }
    // The failures the shards' runs reported, as one run would report them.
    for (const std::string& failure : merged.failures) Report(errors, failure);

    RunOutcome outcome;
    // A quiet run with no output file writes nothing, so finding a single record is all the
    // outcome needs.
    const bool writes = !(options.quiet && options.outputPath.empty());
    outcome.foundIsEnough = !writes;
    const std::vector<const AddressRecord*> records = RecordsToWrite(merged.records, options.clean);
    outcome.found = !records.empty();
    if (writes) {
        try {
            OutputFile output(options.outputPath);
            // An index past the names throws std::out_of_range from at() instead of reading past
            // the end.
            const InputName inputName = [&merged](std::size_t index) -> const std::string& {
                return merged.inputNames.at(index);
            };
            if (WriteRecords(options.format, records, inputName, output, errors)) output.Close();
        } catch (const OutputClosed&) {
            // The reader has what it wanted: no failure.
        }
    }
    if (options.stats) {
        // Counts the records chosen by RecordsToWrite, not every merged record.
        merged.stats.addresses = records.size();
        merged.stats.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cerr << StatsReport(merged.stats) << std::flush;
    }
    outcome.trouble = errors.any();
    return outcome.ExitStatus();
}

}  // namespace corvina::cli
