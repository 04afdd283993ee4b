#include "intake/folder_files.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "common/collapse_backslashes.h"

namespace corvina {
namespace {

// Runs one of the caller's steps under its trap. A caller without a trap
// hears nothing: the step's failure only passes over its folder or file.
template <typename Action>
bool CallerStep(const ScanHooks& hooks, int step, Action&& action) {
    if (hooks.callerTrap) return hooks.callerTrap->Step(step, std::forward<Action>(action));
    try {
        action();
        return true;
    } catch (const std::exception&) {
        return false;
    }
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
        std::vector<OpenableFile> files;
        if (!CallerStep(hooks, kListNamesStep,
                        [&] { files = ListOpenableFiles(fs, entry, pattern); })) {
            continue;
        }
        for (const OpenableFile& file : files) {
            if (file.name.starts_with('~')) continue;
            // The listing has just checked that this is a file that can be
            // opened, and read its attributes on the way.
            const std::string path = entry + file.name;  // the entry ends with a separator
            if (!CallerStep(hooks, kTestFileStep, [&] {
                    if (!file.hiddenArchive) throw std::runtime_error(path + ": the file has gone");
                })) {
                continue;
            }
            if (*file.hiddenArchive) continue;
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
