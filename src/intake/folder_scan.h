// The folder scan: every folder below a starting folder that may be read,
// breadth-first, and the small file-system tests it shares with its callers.
// Qt-free; the window passes a yield that runs its event loop.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/step_trap.h"
#include "platform/file_system.h"

namespace corvina {

// The procedure path the error report names for failures inside the scan.
inline constexpr std::string_view kScanProcedure =
    "in Vantrel2021/08/31.AddFolder.GetSubDirectories2016 ";

// The scan's step that lists a folder's subfolders, and the one that passes
// over a folder whose path is too long.
inline constexpr int kListSubfoldersStep = 118;
inline constexpr int kPathLengthStep = 110;

struct ScanHooks {
    // Called where the scan lets the message loop run. An exception thrown
    // here ends the scan and reaches the caller (a closing window, a cancel).
    std::function<void()> yield;
    // Hears of the scan's own failures, named under kScanProcedure; the scan
    // goes on. None: they pass without a word.
    FailureReporter* reporter = nullptr;
    // The caller's own trap. Listing a folder's files and reading a file's
    // attributes are steps of the caller's handler (see folder_files.h) and
    // are reported under its procedure path. None (a caller without a trap of
    // its own): such a folder or file is passed over without a word.
    StepTrap* callerTrap = nullptr;
    // Hears of each folder (an entry, or one found below them) that the scan
    // passes over because its path is too long for the platform to open.
    // None: it is passed over without a word, as the window wants.
    std::function<void(const std::string& folder)> tooLong = nullptr;
};

// Folder paths, each ending with the platform's separator.
using FolderList = std::vector<std::string>;

// Attribute values of folders the scan does not enter unless they are a root:
// hidden system folders (22) and hidden system links (1046).
inline constexpr std::uint32_t kProtectedFolder = attr::kDirectory | attr::kSystem | attr::kHidden;
inline constexpr std::uint32_t kProtectedLink = kProtectedFolder | attr::kAlias;

// True when the path's attributes can be read and include the directory bit.
bool IsFolder(const FileSystem& fs, const std::string& path);

// True when the path is an existing regular file (following links).
bool CanOpenFile(const FileSystem& fs, const std::string& path);

// True when the name is not valid UTF-8, or holds "?", a code point below 32,
// or one from 127 to 159. The empty name is safe.
bool HasUnsafeNameChars(std::string_view name);

// True when the scan may enter the folder: a root, or an attribute value that
// is neither kProtectedFolder nor kProtectedLink.
bool PassesEntryGate(const FileSystem& fs, const std::string& folder);

// The folder with exactly one trailing separator added ("/" stays "/"), as
// the folder list holds it. The empty path stays empty.
std::string FolderEntry(const FileSystem& fs, std::string_view folder);

// Names (not paths) of the files in the folder that match the pattern and pass
// CanOpenFile, in the platform's listing order; empty when none does. Throws
// FileSystemError when the folder cannot be listed.
std::vector<std::string> ListFolderFiles(const FileSystem& fs, const std::string& folder,
                                         std::string_view pattern);

// The same files, each with whether its attributes are those of a file a
// walk passes over, as read while the folder was listed.
std::vector<OpenableFile> ListOpenableFiles(const FileSystem& fs, const std::string& folder,
                                            std::string_view pattern);

// Extends the folder list in place with every folder below its entries:
// first all folders one level down, then two levels down, and so on; within a
// level in the order of their parents. With descend false, one level only.
//  - Folders that fail the entry gate are neither entered nor added.
//  - Names that are unsafe, "?"-bearing, "." or "..", or too long are skipped.
//  - An entry whose subfolders cannot be listed because access is denied or
//    it has gone is removed from the list; other listing failures are
//    reported (kListSubfoldersStep) and the entry stays.
//  - A folder already in the list, or already found, that is reached again
//    under another path (a link; same device and inode) is left out, so link
//    loops end at once and no folder is listed twice.
void GetSubDirectories2016(const FileSystem& fs, FolderList& folders, bool descend,
                           const ScanHooks& hooks = {});

}  // namespace corvina
