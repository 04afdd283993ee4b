#include "input_paths.h"

#include "intake/folder_files.h"
#include "intake/folder_scan.h"
#include "platform/file_system.h"
#include "reporting_file_system.h"

namespace corvina::cli {
namespace {

// The folder as a user names it: without the separator the scan appends ("/" stays).
std::string FolderName(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs,
                                      const std::string& extension, const ProblemReport& report) {
    const ReportingFileSystem fs(NativeFileSystem(), [&report](const FileSystemError& error) {
        report(FolderName(error.path()) + ": " + error.reason());
    });
    const std::string pattern =
        extension.empty() ? std::string(kEveryFilePattern) : PatternForExtension(extension);
    std::vector<std::string> files;
    for (const std::string& input : inputs) {
        if (!IsFolder(fs, input)) {
            files.push_back(input);
            continue;
        }
        ScanHooks hooks;
        hooks.report = [&](const ScanError& error) { report(input + ": " + error.description); };
        ForEachFileToAdd(fs, input, pattern, hooks,
                         [&files](std::string file) { files.push_back(std::move(file)); });
    }
    return files;
}

}  // namespace corvina::cli
