// corvina-extract: the extraction without a window, for batch use and benchmarks.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>

#include "error_messages.h"
#include "exit_status.h"
#include "extract/address_stream.h"
#include "extract/chunked_file_reader.h"
#include "extract/read_loop.h"
#include "input_paths.h"
#include "options.h"
#include "output_file.h"
#include "platform/writable_file.h"
#include "progress_line.h"
#include "results_file.h"

#ifndef CORVINA_VERSION
#define CORVINA_VERSION "unknown"
#endif

namespace corvina::cli {
namespace {

using AddressSink = std::function<void(const std::string&)>;

// Sends each new address on as soon as it is found and counts the bytes for the progress line.
class PrintingSink : public ReadSink {
  public:
    PrintingSink(const AddressSink& found, ProgressLine& progress)
        : found_(found), progress_(progress) {}
    void Found(const std::vector<std::string>& addresses) override {
        for (const std::string& address : addresses) found_(address);
    }
    void Scanned(std::size_t bytes) override {
        progress_.AddBytes(static_cast<std::int64_t>(bytes));
    }

  private:
    const AddressSink& found_;
    ProgressLine& progress_;
};

// Scans one file; a file that cannot be opened or read throws FileReadError.
void ScanFile(const std::string& path, SeenAddressSet& seen, const AddressSink& found,
              ProgressLine& progress) {
    ChunkedFileReader reader(path);
    AddressStream stream(seen);
    PrintingSink sink(found, progress);
    ReadAddresses(reader, stream, sink);
}

int Run(const Options& options, ErrorMessages& errors) {
    RunOutcome outcome;
    OutputFile output(options.outputPath);
    const std::vector<std::string> files =
        ExpandInputs(options.inputs, options.folderExtension, errors);
    ProgressLine progress(files.size());
    SeenAddressSet seen;
    // Lines go out as they are found; the results files need every address
    // first (the column width, the last row without its comma).
    std::vector<std::string> collected;
    const bool lines = options.format == OutputFormat::kLines;
    const AddressSink found =
        lines ? AddressSink([&](const std::string& a) {
            outcome.found = true;
            output.WriteLine(a);
        })
              : AddressSink([&](const std::string& a) { collected.push_back(a); });
    try {
        for (const std::string& path : files) {
            try {
                ScanFile(path, seen, found, progress);
            } catch (const FileReadError& error) {
                progress.Interrupt();
                errors.Report(StepFailure{std::string(), 0, error.path() + ": " + error.reason()});
            }
            progress.FileDone();
        }
        progress.Clear();
        // The output is complete even when some inputs could not be read: it
        // holds what the readable ones gave, as grep prints their matches.
        bool complete = true;
        if (!lines) {
            outcome.found = !collected.empty();
            complete = WriteResultsFile(options.format, collected, output, errors);
        }
        // A results file that failed has been reported; it is not put in
        // place, so an old file of that name stays whole.
        if (complete) output.Close();
    } catch (const OutputClosed&) {
        // The reader has what it wanted (for example "| head -1"): no failure.
        progress.Clear();
    } catch (...) {
        progress.Clear();
        throw;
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
        return Run(options, errors);
    } catch (const UsageError& error) {
        std::cerr << "corvina-extract: " << error.what() << "\n"
                  << "Try 'corvina-extract --help' for more information.\n";
        return kExitTrouble;
    } catch (const std::exception& error) {
        errors.Report(corvina::StepFailure{std::string(), 0, error.what()});
        return kExitTrouble;
    }
}
