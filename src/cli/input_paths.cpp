/*
 * Expands the command line's paths into files. Plain files and "-" pass through unchanged, while
 * each folder is walked with the folder-scanning rules, its failures prefixed with the folder's
 * name before they reach the caller's reporter.
 */
#include "input_paths.h"

#include "intake/folder_files.h"
#include "intake/folder_scan.h"
#include "platform/file_system.h"
#include "reporting_file_system.h"

namespace corvina::cli {
namespace {

// Names the input folder being walked before each failure met in it.
class UnderInput : public FailureReporter {
  public:
    // Holds references only; both must outlive it, which holds because it lives within one pass of
    // the expansion loop.
    UnderInput(const std::string& input, FailureReporter& reporter)
        : input_(input), reporter_(reporter) {}
    void Report(const StepFailure& failure) override {
        reporter_.Report(
            StepFailure{failure.procedure, failure.step, input_ + ": " + failure.description});
    }

  private:
    const std::string& input_;
    FailureReporter& reporter_;
};

}  // namespace

std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs,
                                      const std::string& extension, FailureReporter& reporter) {
    const ReportingFileSystem fs(NativeFileSystem(), reporter);
    // An empty extension takes every file, as a dropped folder does; otherwise only files matching
    // the extension's pattern are taken.
    const std::string pattern =
        extension.empty() ? std::string(kEveryFilePattern) : PatternForExtension(extension);
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        // Anything IsFolder does not call a folder is kept as given, for the scan to open later.
        if (input == "-" || !IsFolder(fs, input)) {  // "-" is standard input
            files.push_back(input);
            continue;
        }
        UnderInput underInput(input, reporter);
        StepTrap listing(underInput, std::string());  // the command line names no procedures
        ScanHooks hooks;
        hooks.reporter = &underInput;
        hooks.callerTrap = &listing;
        hooks.tooLong = [&fs](const std::string& folder) { fs.ReportTooLong(folder); };
        ForEachFileToAdd(fs, input, pattern, hooks,
                         [&files](std::string file) { files.push_back(std::move(file)); });
    }
    return files;
}

}  // namespace corvina::cli
