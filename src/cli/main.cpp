// corvina-extract: the extraction without a window, for batch use and benchmarks.
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <vector>

#include "extract/address_stream.h"
#include "extract/chunked_file_reader.h"
#include "extract/read_loop.h"
#include "input_paths.h"
#include "options.h"
#include "output_file.h"
#include "progress_line.h"
#include "results_file.h"

#ifndef CORVINA_VERSION
#define CORVINA_VERSION "unknown"
#endif

namespace corvina::cli {
namespace {

constexpr int kAllRead = 0;
constexpr int kSomeUnreadable = 1;
constexpr int kUsageError = 2;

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

int Run(const Options& options) {
    OutputFile output(options.outputPath);
    int status = kAllRead;
    const std::vector<std::string> files =
        ExpandInputs(options.inputs, options.folderExtension, [&status](const std::string& problem) {
            std::cerr << "corvina-extract: " << problem << "\n";
            status = kSomeUnreadable;
        });
    ProgressLine progress(files.size());
    SeenAddressSet seen;
    // Lines go out as they are found; the results files need every address
    // first (the column width, the last row without its comma).
    std::vector<std::string> collected;
    const bool lines = options.format == OutputFormat::kLines;
    const AddressSink found = lines ? AddressSink([&](const std::string& a) { output.WriteLine(a); })
                                    : AddressSink([&](const std::string& a) { collected.push_back(a); });
    for (const std::string& path : files) {
        try {
            ScanFile(path, seen, found, progress);
        } catch (const FileReadError& error) {
            progress.Interrupt();
            std::cerr << "corvina-extract: " << error.path() << ": " << error.reason() << "\n";
            status = kSomeUnreadable;
        }
        progress.FileDone();
    }
    progress.Clear();
    if (!lines) WriteResultsFile(options.format, collected, output);
    output.Close();
    return status;
}

}  // namespace
}  // namespace corvina::cli

int main(int argc, char** argv) {
    using namespace corvina::cli;
    // A closed pipe shows up as EPIPE from write, which ends the run quietly.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const Options options = ParseCommandLine(argc, argv);
        if (options.showHelp) {
            std::cout << kUsage;
            return kAllRead;
        }
        if (options.showVersion) {
            std::cout << "corvina-extract " CORVINA_VERSION "\n";
            return kAllRead;
        }
        return Run(options);
    } catch (const UsageError& error) {
        std::cerr << "corvina-extract: " << error.what() << "\n"
                  << "Try 'corvina-extract --help' for more information.\n";
        return kUsageError;
    } catch (const OutputClosed&) {
        return kAllRead;
    } catch (const std::exception& error) {
        std::cerr << "corvina-extract: " << error.what() << "\n";
        return kSomeUnreadable;
    }
}
