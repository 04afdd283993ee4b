#include "intake/folder_scan.h"

#include <iterator>
#include <unordered_set>

#include "common/utf8.h"

namespace corvina {
namespace {

void Yield(const ScanHooks& hooks) {
    if (hooks.yield) hooks.yield();
}

void Report(const ScanHooks& hooks, int step, std::string description) {
    if (!hooks.reporter) return;
    hooks.reporter->Report(StepFailure{std::string(kScanProcedure), step, std::move(description)});
}

// Folders already in the list or found by the scan, by what they are rather
// than by the path that leads to them.
class SeenFolders {
  public:
    // False when the path leads to a folder seen before. A path whose identity
    // cannot be read counts as new; the scan's own tests pass over it later.
    bool Add(const FileSystem& fs, const std::string& path) {
        const auto id = fs.Identity(path);
        return !id || seen_.insert(*id).second;
    }

  private:
    std::unordered_set<FileIdentity, FileIdentityHash> seen_;
};

bool SkipsSubfolderName(const FileSystem& fs, const std::string& name) {
    return fs.PathLength(name) >= fs.MaxPathLength() || HasUnsafeNameChars(name) ||
           name.find('?') != std::string::npos || name == "." || name == "..";
}

// The first entry at or before `current` that is still in the list and has
// the current entry's text. Only a text that came earlier needs the search.
std::size_t FirstEntryWithText(const FolderList& folders, const std::vector<bool>& removed,
                               std::size_t current, bool textCameEarlier) {
    if (!textCameEarlier) return current;
    for (std::size_t k = 0; k < current; ++k) {
        if (!removed[k] && folders[k] == folders[current]) return k;
    }
    return current;
}

// Drops the marked entries, keeping the order of the others.
void EraseMarked(FolderList& folders, const std::vector<bool>& removed) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < folders.size(); ++k) {
        if (removed[k]) continue;
        if (kept != k) folders[kept] = std::move(folders[k]);
        ++kept;
    }
    folders.resize(kept);
}

// The next level down: the subfolders of every entry, in the order of their
// parents, without the names the scan never enters and without folders seen
// before. An entry whose subfolders cannot be listed because access is denied
// or it has gone is removed (the first entry with its text).
FolderList ListNextLevel(const FileSystem& fs, FolderList& folders, const ScanHooks& hooks,
                         SeenFolders& seen) {
    const char separator = fs.Separator();
    FolderList next;
    // Removals are only marked while the pass runs, so that no entry moves and
    // a removal costs the same however long the list is.
    std::vector<bool> removed(folders.size());
    std::unordered_set<std::string_view> textsSoFar;

    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        const bool textCameEarlier = !textsSoFar.insert(folder).second;
        // The length first: a path too long to open cannot be told a folder.
        if (fs.PathLength(folder) >= fs.MaxPathLength()) {
            if (hooks.tooLong) hooks.tooLong(folder);
            continue;
        }
        if (!IsFolder(fs, folder)) continue;
        Yield(hooks);
        if (!PassesEntryGate(fs, folder)) continue;
        std::vector<std::string> names;
        try {
            names = fs.SubFolders(folder);
        } catch (const FileSystemError& error) {
            if (error.kind() == FileSystemError::Kind::kOther) {
                Report(hooks, kListSubfoldersStep, error.what());
            } else {
                // Denied or gone: its files cannot be listed either, so it
                // leaves the list; the pass goes on with the next entry.
                removed[FirstEntryWithText(folders, removed, i, textCameEarlier)] = true;
            }
        } catch (const std::exception& error) {
            Report(hooks, kListSubfoldersStep, error.what());
        }
        for (const std::string& name : names) {
            Yield(hooks);
            if (SkipsSubfolderName(fs, name)) continue;
            std::string subfolder = folder + name + separator;
            if (!seen.Add(fs, subfolder)) continue;
            next.push_back(std::move(subfolder));
        }
    }
    EraseMarked(folders, removed);
    return next;
}

// Keeps the folders of a level that may be entered, in order.
void KeepEnterable(const FileSystem& fs, FolderList& level, const ScanHooks& hooks) {
    std::size_t kept = 0;
    for (std::size_t k = 0; k < level.size(); ++k) {
        if (!IsFolder(fs, level[k])) continue;
        Yield(hooks);
        if (!PassesEntryGate(fs, level[k])) continue;
        if (kept != k) level[kept] = std::move(level[k]);
        ++kept;
    }
    level.resize(kept);
}

}  // namespace

bool IsFolder(const FileSystem& fs, const std::string& path) { return fs.IsFolder(path); }

bool CanOpenFile(const FileSystem& fs, const std::string& path) { return fs.CanOpenFile(path); }

bool HasUnsafeNameChars(std::string_view name) {
    std::size_t pos = 0;
    while (pos < name.size()) {
        const Utf8Character decoded = DecodeUtf8(name, pos);
        if (decoded.length == 0) return true;
        pos += decoded.length;
        const char32_t c = decoded.value;
        if (c < 32 || (c >= 127 && c <= 159) || c == U'?') return true;
    }
    return false;
}

bool PassesEntryGate(const FileSystem& fs, const std::string& folder) {
    // Most folders pass on their attributes; only the others need the
    // costlier test for a root.
    const auto bits = fs.Attributes(folder);
    if (bits && *bits != kProtectedFolder && *bits != kProtectedLink) return true;
    return fs.IsRootFolder(folder);
}

std::string FolderEntry(const FileSystem& fs, std::string_view folder) {
    std::string entry(folder);
    if (!entry.empty() && entry.back() != fs.Separator()) entry += fs.Separator();
    return entry;
}

std::vector<std::string> ListFolderFiles(const FileSystem& fs, const std::string& folder,
                                         std::string_view pattern) {
    const std::string entry = FolderEntry(fs, folder);
    std::vector<std::string> names = fs.FindFiles(entry, pattern);
    std::erase_if(names, [&](const std::string& name) { return !fs.CanOpenFile(entry + name); });
    return names;
}

std::vector<OpenableFile> ListOpenableFiles(const FileSystem& fs, const std::string& folder,
                                            std::string_view pattern) {
    return fs.FindOpenableFiles(FolderEntry(fs, folder), pattern);
}

void GetSubDirectories2016(const FileSystem& fs, FolderList& folders, bool descend,
                           const ScanHooks& hooks) {
    SeenFolders seen;
    for (const std::string& folder : folders) seen.Add(fs, folder);

    // levels[k] holds the folders k + 1 levels below the entries. A loop
    // rather than a call per level: the depth of a tree costs no stack.
    std::vector<FolderList> levels;
    levels.push_back(ListNextLevel(fs, folders, hooks, seen));
    while (descend && !levels.back().empty()) {
        FolderList next = ListNextLevel(fs, levels.back(), hooks, seen);
        levels.push_back(std::move(next));
    }
    // Each folder found is tested once, the deepest level first; what passes
    // joins the list level by level.
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        KeepEnterable(fs, *level, hooks);
    }
    for (FolderList& level : levels) {
        folders.insert(folders.end(), std::make_move_iterator(level.begin()),
                       std::make_move_iterator(level.end()));
    }
}

}  // namespace corvina
