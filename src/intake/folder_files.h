// The files a folder contributes to the file list: the folder scan followed by
// the listing rules shared by a dropped folder, "Add All EML File(s) In
// Folder" and the command line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "intake/folder_scan.h"

namespace corvina {

// Every file, whatever its extension (a dropped folder).
inline constexpr std::string_view kEveryFilePattern = "*.*";

// "*." followed by the extension ("eml" gives "*.eml").
std::string PatternForExtension(std::string_view extension);

// The steps of the caller's handler that list a folder's files and read a
// file's attributes; they run under the hooks' caller trap.
inline constexpr int kListNamesStep = 120;
inline constexpr int kTestFileStep = 128;

// Scans the folder and every folder below it, then hands each file to add to
// `add`, in order: the folder's own files first, then level by level; within
// a folder in listing order. A file is left out when its name starts with "~",
// it is not a regular file (FIFOs, sockets, devices, dangling links), or its
// attribute value is exactly hidden + archive (34). Paths are joined without
// doubling the separator and tidied with CollapseSeparators.
void ForEachFileToAdd(const FileSystem& fs, const std::string& folder, std::string_view pattern,
                      const ScanHooks& hooks, const std::function<void(std::string)>& add);

// The same, collected into a list.
std::vector<std::string> FilesToAdd(const FileSystem& fs, const std::string& folder,
                                    std::string_view pattern, const ScanHooks& hooks = {});

// Whether a dropped path is walked as a folder: a root, or a folder that is
// neither hidden nor system. Everything else (a hidden folder included) is
// listed as it is, like a file.
bool IsDroppedFolder(const FileSystem& fs, const std::string& path);

}  // namespace corvina
