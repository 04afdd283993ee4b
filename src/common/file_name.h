// File name of a path: the part after the last separator.
#pragma once

#include <string_view>

namespace corvina {

// The part of path after the last occurrence of separator, found by an exact
// search from the end; the whole path when it holds no separator.
std::string_view FileNameAfterSeparator(std::string_view path, char separator);

// The Windows rule of the behaviour: the part after the last backslash.
inline std::string_view FileNameOfWindowsPath(std::string_view path) {
    return FileNameAfterSeparator(path, '\\');
}

// The platform's rule: the part after the last "/" on POSIX; on Windows after
// the last backslash or "/", since the system and Qt's dialogs write either.
std::string_view FileNameOfPath(std::string_view path);

}  // namespace corvina
