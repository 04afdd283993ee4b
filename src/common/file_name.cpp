/*
 * Returns the file name part of a path, found by searching from the end for the last separator.
 */
#include "common/file_name.h"

namespace corvina {

std::string_view FileNameAfterSeparator(std::string_view path, char separator) {
    const size_t last = path.rfind(separator);
    if (last == std::string_view::npos) return path;
    // A trailing separator gives an empty name: "a/" gives "".
    return path.substr(last + 1);
}

std::string_view FileNameOfPath(std::string_view path) {
#if defined(_WIN32)
    // Either separator ends the folder part, so "C:/a\b.txt" and "C:\a/b.txt" both give "b.txt".
    const size_t last = path.find_last_of("\\/");
    return last == std::string_view::npos ? path : path.substr(last + 1);
#else
    return FileNameAfterSeparator(path, '/');
#endif
}

}  // namespace corvina
