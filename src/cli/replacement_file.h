// A new version of a file, written beside it under a temporary name and put in
// its place only when it is complete, so the old version stays whole until then.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace corvina::cli {

class ReplacementFile {
  public:
    // Creates the temporary file in the folder of `path` (of the file a link
    // leads to), with the permissions a new file gets there. Throws
    // std::runtime_error naming `path` when it cannot be created.
    explicit ReplacementFile(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int fd() const { return fd_; }

    // Forces the content to the disk, gives it the old file's permissions and
    // owner, and renames it over the file. On failure the temporary file is
    // removed, the old file is left as it was, and std::runtime_error is thrown.
    void Commit();

  private:
    void Discard();
    [[noreturn]] void Fail(const std::string& what, int error);

    std::string name_;         // as the user gave it, for messages
    std::string target_;       // the file to replace (a link resolved)
    std::string temporary_;
    std::optional<struct stat> old_;  // the file being replaced, if there is one
    int fd_ = -1;
    bool committed_ = false;
};

// True when `path` should be written in place rather than replaced: it exists
// and is not a regular file (a device such as /dev/null, a FIFO, a folder).
bool WritesInPlace(const std::string& path);

}  // namespace corvina::cli
