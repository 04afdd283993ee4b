#include "intake/folder_files.h"

#include "common/collapse_backslashes.h"

namespace corvina {
namespace {

constexpr std::uint32_t kHiddenArchive = attr::kHidden | attr::kArchive;

void Report(const ScanHooks& hooks, int step, std::string description) {
    if (hooks.report) hooks.report(ScanError{std::string(), step, std::move(description)});
}

}  // namespace

std::string PatternForExtension(std::string_view extension) {
    return "*." + std::string(extension);
}

void ForEachFileToAdd(const FileSystem& fs, const std::string& folder, std::string_view pattern,
                      const ScanHooks& hooks, const std::function<void(std::string)>& add) {
    if (folder.empty()) return;
    FolderList folders{FolderEntry(fs, folder)};
    GetSubDirectories2016(fs, folders, true, hooks);
    for (const std::string& entry : folders) {
        std::vector<std::string> names;
        try {
            names = ListFolderFiles(fs, entry, pattern);
        } catch (const std::exception& error) {
            Report(hooks, kListNamesStep, error.what());
            continue;
        }
        for (const std::string& name : names) {
            if (name.starts_with('~')) continue;
            // ListFolderFiles has just checked that this is a file that can be
            // opened; the attributes are read afresh.
            const std::string path = entry + name;  // the entry ends with a separator
            const auto bits = fs.Attributes(path);
            if (!bits) {
                Report(hooks, kTestFileStep, path + ": the file has gone");
                continue;
            }
            if (*bits == kHiddenArchive) continue;
            add(CollapseSeparators(path));
        }
    }
}

std::vector<std::string> FilesToAdd(const FileSystem& fs, const std::string& folder,
                                    std::string_view pattern, const ScanHooks& hooks) {
    std::vector<std::string> paths;
    ForEachFileToAdd(fs, folder, pattern, hooks,
                     [&paths](std::string path) { paths.push_back(std::move(path)); });
    return paths;
}

bool IsDroppedFolder(const FileSystem& fs, const std::string& path) {
    const auto bits = fs.Attributes(path);
    if (!bits || !(*bits & attr::kDirectory)) return false;
    return fs.IsRootFolder(path) || !(*bits & (attr::kHidden | attr::kSystem));
}

}  // namespace corvina
