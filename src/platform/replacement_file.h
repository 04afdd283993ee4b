// A new version of a file, written beside it under a temporary name and put in
// its place only when it is complete, so the old version stays whole until then.
#pragma once

#include <memory>
#include <string>

#include "platform/writable_file.h"

namespace corvina {

// Creates the temporary file in the folder of `path` (of the file a link
// leads to), with the permissions a new file gets there; throws
// FileWriteError when it cannot be created.
//
// Finish forces the content to the disk, gives it the old file's permissions
// and owner, and puts it in place of the file; when that fails the temporary
// file is removed, the old file is left as it was, and FileWriteError is
// thrown. Destroyed before Finish, or ended by Ctrl+C, a termination request
// or a hang-up, it removes the temporary file and leaves the old one alone.
std::unique_ptr<WritableFile> CreateReplacement(const std::string& path);

// True when `path` should be written in place rather than replaced: it exists
// and is not a regular file (a device such as /dev/null, a FIFO, a folder).
bool WritesInPlace(const std::string& path);

}  // namespace corvina
