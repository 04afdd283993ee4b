// Writing through a file descriptor, shared by the POSIX files.
#pragma once

#include <string>
#include <string_view>

namespace corvina {

// Writes every byte to `fd`, going on after an interrupted call. Throws
// ReaderGone on a broken pipe and FileWriteError (naming `path`) otherwise.
void WriteAllTo(int fd, std::string_view bytes, const std::string& path);

}  // namespace corvina
