#include "intake/folder_scan.h"

#include <algorithm>
#include <unordered_set>

namespace corvina {
namespace {

constexpr int kListSubfoldersStep = 118;

void Yield(const ScanHooks& hooks) {
    if (hooks.yield) hooks.yield();
}

void Report(const ScanHooks& hooks, int step, std::string description) {
    if (hooks.report)
        hooks.report(ScanError{std::string(kScanProcedure), step, std::move(description)});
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
    return name.size() >= fs.MaxPathLength() || HasUnsafeNameChars(name) ||
           name.find('?') != std::string::npos || name == "." || name == "..";
}

void ScanLevel(const FileSystem& fs, FolderList& folders, bool descend, const ScanHooks& hooks,
               SeenFolders& seen) {
    const char separator = fs.Separator();
    FolderList level;

    // First pass: collect the subfolders of every entry.
    std::size_t i = 0;
    while (i < folders.size()) {
        const std::string folder = folders[i];
        if (!IsFolder(fs, folder) || folder.size() >= fs.MaxPathLength()) {
            ++i;
            continue;
        }
        Yield(hooks);
        if (!PassesEntryGate(fs, folder)) {
            ++i;
            continue;
        }
        std::vector<std::string> names;
        try {
            names = fs.SubFolders(folder);
        } catch (const FileSystemError& error) {
            if (error.kind() == FileSystemError::Kind::kOther) {
                Report(hooks, kListSubfoldersStep, error.what());
            } else {
                // Denied or gone: its files cannot be listed either, so drop
                // it (the first entry with the same text) and go on with the
                // entry that followed it.
                const auto first = std::find(folders.begin(), folders.end(), folder);
                const auto removed = static_cast<std::size_t>(first - folders.begin());
                folders.erase(first);
                if (removed <= i) continue;
            }
        } catch (const std::exception& error) {
            Report(hooks, kListSubfoldersStep, error.what());
        }
        for (const std::string& name : names) {
            Yield(hooks);
            if (SkipsSubfolderName(fs, name)) continue;
            std::string subfolder = folder + name + separator;
            if (!seen.Add(fs, subfolder)) continue;
            level.push_back(std::move(subfolder));
        }
        ++i;
    }

    // Deeper levels extend the level list in place.
    if (descend && !level.empty()) ScanLevel(fs, level, true, hooks, seen);

    // Second pass: keep the folders that may be entered.
    for (std::string& folder : level) {
        if (!IsFolder(fs, folder)) continue;
        Yield(hooks);
        if (PassesEntryGate(fs, folder)) folders.push_back(std::move(folder));
    }
}

// Decodes one UTF-8 sequence at `pos`; false when it is malformed (overlong,
// surrogate, beyond U+10FFFF, cut short).
bool DecodeUtf8(std::string_view text, std::size_t& pos, char32_t& codePoint) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(pos);
    std::size_t length;
    char32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (pos + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(pos + k) & 0xC0) != 0x80) return false;
        codePoint = (codePoint << 6) | (byte(pos + k) & 0x3F);
    }
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return false;
    }
    pos += length;
    return true;
}

}  // namespace

bool IsFolder(const FileSystem& fs, const std::string& path) {
    const auto bits = fs.Attributes(path);
    return bits && (*bits & attr::kDirectory);
}

bool CanOpenFile(const FileSystem& fs, const std::string& path) { return fs.CanOpenFile(path); }

bool HasUnsafeNameChars(std::string_view name) {
    std::size_t pos = 0;
    while (pos < name.size()) {
        char32_t c;
        if (!DecodeUtf8(name, pos, c)) return true;
        if (c < 32 || (c >= 127 && c <= 159) || c == U'?') return true;
    }
    return false;
}

bool PassesEntryGate(const FileSystem& fs, const std::string& folder) {
    if (fs.IsRootFolder(folder)) return true;
    const auto bits = fs.Attributes(folder);
    return bits && *bits != kProtectedFolder && *bits != kProtectedLink;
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

void GetSubDirectories2016(const FileSystem& fs, FolderList& folders, bool descend,
                           const ScanHooks& hooks) {
    SeenFolders seen;
    for (const std::string& folder : folders) seen.Add(fs, folder);
    ScanLevel(fs, folders, descend, hooks, seen);
}

}  // namespace corvina
