// corvina-extract: the extraction without a window, for batch use and benchmarks.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "address_table.h"
#include "decode/gmime_library.h"
#include "decoded_scan.h"
#include "error_messages.h"
#include "exit_status.h"
#include "extract/chunked_file_reader.h"
#include "extract/extraction_run.h"
#include "extract/read_loop.h"
#include "file_listing.h"
#include "input_paths.h"
#include "input_scanner.h"
#include "options.h"
#include "output_file.h"
#include "path_lists.h"
#include "platform/terminal.h"
#include "platform/writable_file.h"
#include "progress_line.h"
#include "record_output.h"
#include "results_file.h"
#include "run_stats.h"
#include "shard_file.h"
#include "shard_run.h"

#ifndef CORVINA_VERSION
#define CORVINA_VERSION "unknown"
#endif

namespace corvina::cli {
namespace {

using AddressSink = std::function<void(std::string_view)>;

// Sends each new address on as soon as it is found and counts the bytes for
// the progress line and the summary. Once `enough` turns true, the rest of
// the file is left unread.
class PrintingSink : public ReadSink {
  public:
    PrintingSink(const AddressSink& found, ProgressLine& progress, RunStats& stats,
                 const bool& enough, KeptBytes* kept)
        : found_(found), progress_(progress), stats_(stats), enough_(enough), kept_(kept) {}
    bool Attempt(ReadStage stage, const std::function<void()>& action) override {
        if (enough_) return false;
        return ReadSink::Attempt(stage, action);
    }
    void Read(std::string_view chunk) override {
        if (kept_) kept_->Add(chunk);
    }
    void Found(const std::vector<std::string_view>& addresses) override {
        for (const std::string_view address : addresses) found_(address);
    }
    void Scanned(std::size_t bytes) override {
        stats_.bytes += static_cast<std::int64_t>(bytes);
        progress_.AddBytes(static_cast<std::int64_t>(bytes));
    }

  private:
    const AddressSink& found_;
    ProgressLine& progress_;
    RunStats& stats_;
    const bool& enough_;
    KeptBytes* kept_;  // with --decode: the file's bytes, for decoding after its raw scan
};

std::unique_ptr<ChunkedFileReader> OpenInput(const std::string& path) {
    if (path == "-") return std::make_unique<ChunkedFileReader>(FromStandardInput{});
    return std::make_unique<ChunkedFileReader>(path);
}

// Scans one file, the input at `index`; a file that cannot be opened or read
// throws FileReadError. With `kept` (--decode), the texts it holds encoded
// follow its raw bytes, when the whole file was read and kept.
void ScanFile(const std::string& path, std::size_t index, ExtractionRun& run, PrintingSink& sink,
              KeptBytes* kept) {
    const std::unique_ptr<ChunkedFileReader> reader = OpenInput(path);
    if (kept)
        kept->Start(path == "-" ? std::nullopt : std::optional<std::int64_t>(reader->length()));
    const bool whole = run.ReadFile(*reader, index, sink);
    if (kept && whole && kept->Complete()) ReadDecodedTexts(kept->bytes(), index, run, sink);
}

Terminals TerminalsNow() {
    return {StandardErrorIsTerminal(), StandardOutputSharesTerminalWithError(),
            TerminalTakesEscapeSequences()};
}

int Run(const Options& options, ErrorMessages& errors) {
    const std::vector<std::string> paths = PathsToScan(options, StandardInputIsTerminal());
    const auto start = std::chrono::steady_clock::now();
    RunOutcome outcome;
    const bool shard = !options.shardOutput.empty();
    // A quiet run without an output file writes no address: it only answers
    // whether there is one, and unless a summary is wanted it stops at the first.
    const bool writes = !(options.quiet && options.outputPath.empty()) || shard;
    // Whether --clean keeps an address is known only at the end.
    const bool stopAtFirst = !writes && !options.stats && !options.clean;
    outcome.foundIsEnough = !writes;
    const std::string outputPath = shard ? ShardOutputPath(options) : options.outputPath;
    std::optional<OutputFile> output;
    if (writes) output.emplace(outputPath);
    // A shard keeps the failures it reports, for the merge to report again.
    ShardSummary shardSummary;
    shardSummary.base = options.shardBase;
    RecordingReporter listingFailures(errors, shardSummary.troubles);
    const std::vector<std::string> files =
        ExpandInputs(paths, options.folderExtension, listingFailures);
    const bool addressesToStandardOutput = writes && outputPath.empty();
    ProgressLine progress(files.size(),
                          ChooseProgressStyle(options.progress && !options.quiet,
                                              addressesToStandardOutput, TerminalsNow()));
    const bool gathers = GathersKnowledge(options);
    ExtractionRun run(gathers ? ExtractionRun::Knowledge::kGather : ExtractionRun::Knowledge::kOff);
    RunStats stats;
    // Lines go out as they are found; the results files need every address
    // first (the column width, the last row without its comma).
    std::vector<std::string> collected;
    const bool lines = options.format == OutputFormat::kLines;
    bool enough = false;
    const AddressSink found = [&](std::string_view address) {
        ++stats.addresses;
        enough = stopAtFirst;
        // Gathered addresses are written at the end, from the run's records.
        if (gathers) return;
        if (!writes || lines) outcome.found = true;
        if (!writes) return;
        if (lines)
            output->WriteLine(address);
        else
            collected.emplace_back(address);
    };
    std::optional<decode::GMimeLibrary> gmime;
    KeptBytes kept;
    if (options.decode) gmime.emplace();
    PrintingSink sink(found, progress, stats, enough, options.decode ? &kept : nullptr);
    // Declared after the GMime library: its workers stop before it shuts down.
    InputScanner scanner(files, ThreadsToUse(options.threads), gathers, options.decode);
    try {
        for (std::size_t index = 0; index < files.size(); ++index) {
            const std::string& path = files[index];
            if (enough) break;
            try {
                if (!scanner.Scan(index, run, sink))
                    ScanFile(path, index, run, sink, options.decode ? &kept : nullptr);
                ++stats.filesRead;
            } catch (const FileReadError& error) {
                ++stats.filesUnreadable;
                progress.Interrupt();
                // The addresses found so far come before the message, as they
                // were found, where both streams are read together (2>&1).
                if (addressesToStandardOutput) output->Flush();
                const std::string message = error.path() + ": " + error.reason();
                errors.Report(StepFailure{std::string(), 0, message});
                if (shard) shardSummary.inputErrors.push_back({options.shardBase + index, message});
            }
            progress.FileDone();
        }
        progress.Clear();
        // The output is complete even when some inputs could not be read: it
        // holds what the readable ones gave, as grep prints their matches.
        bool complete = true;
        if (shard) {
            outcome.found = !run.records().empty();
            FinishShardSummary(shardSummary, files.size(), stats);
            WriteShard(shardSummary, files, run.records(), *output);
        } else if (gathers) {
            const std::vector<const AddressRecord*> records =
                RecordsToWrite(run.records(), options.clean);
            outcome.found = !records.empty();
            if (options.clean) stats.addresses = records.size();
            const InputName inputName = [&files](std::size_t index) -> const std::string& {
                return files.at(index);
            };
            if (writes)
                complete = WriteRecords(options.format, records, inputName, *output, errors);
        } else if (writes && !lines) {
            outcome.found = !collected.empty();
            complete = WriteResultsFile(options.format, collected, *output, errors);
        }
        // A results file that failed has been reported; it is not put in
        // place, so an old file of that name stays whole.
        if (complete && output) output->Close();
    } catch (const OutputClosed&) {
        // The reader has what it wanted (for example "| head -1"): no failure.
        progress.Clear();
    } catch (...) {
        progress.Clear();
        throw;
    }
    if (options.stats) {
        stats.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cerr << StatsReport(stats) << std::flush;
    }
    outcome.trouble = errors.any();
    return outcome.ExitStatus();
}

}  // namespace
}  // namespace corvina::cli

int main(int argc, char** argv) {
    using namespace corvina::cli;
    // A reader that goes away ends the run quietly, through OutputClosed.
    corvina::KeepRunningWhenReaderGoes();
    ErrorMessages errors;
    try {
        const Options options = ParseCommandLine(argc, argv);
        if (options.showHelp) {
            std::cout << kUsage;
            return EXIT_SUCCESS;
        }
        if (options.showVersion) {
            std::cout << "corvina-extract " CORVINA_VERSION "\n";
            return EXIT_SUCCESS;
        }
        if (options.merge) return RunMerge(options, errors);
        if (options.listFiles) return ListFiles(options, errors);
        return Run(options, errors);
    } catch (const UsageError& error) {
        if (error.usageLineOnly())
            std::cerr << kUsageLine;
        else
            std::cerr << "corvina-extract: " << error.what() << "\n";
        std::cerr << "Try 'corvina-extract --help' for more information.\n";
        return kExitTrouble;
    } catch (const std::exception& error) {
        errors.Report(corvina::StepFailure{std::string(), 0, error.what()});
        return kExitTrouble;
    }
}
