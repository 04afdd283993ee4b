#include "input_paths.h"

#include "intake/folder_files.h"
#include "intake/folder_scan.h"
#include "platform/file_system.h"

namespace corvina::cli {

std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs,
                                      const std::string& extension, const ProblemReport& report) {
    const FileSystem& fs = NativeFileSystem();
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
