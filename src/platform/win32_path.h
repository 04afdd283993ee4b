// Paths as the Windows API is given them.
#pragma once

#include <optional>
#include <string>

namespace corvina {

// The full UTF-16 path of a UTF-8 path, in the long form ("\\?\C:\..." or
// "\\?\UNC\server\share\...") that lifts the 260-character limit of the
// system's path functions: the folder scan keeps that limit as its own rule,
// while a file named directly can be as deep as the file system allows.
// Relative paths, "/" separators, doubled separators, "." and ".." are
// resolved first, since the long form takes the path literally. A device
// path ("\\.\...") and a path already in the long form are kept as they are.
// Nothing when the path is not UTF-8.
std::optional<std::wstring> ApiPath(const std::string& path);

// The full path without the long-form prefix ("C:\Mail\"); nothing when the
// path is not UTF-8 or cannot be resolved.
std::optional<std::wstring> FullPath(const std::string& path);

}  // namespace corvina
