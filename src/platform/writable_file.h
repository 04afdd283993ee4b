// Files the output is written to, standard output among them, and the
// failures writing meets.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace corvina {

// A step of writing a file that failed; the reason as the system words it.
class FileWriteError : public std::runtime_error {
  public:
    enum class Step {
        kCreate,           // the file cannot be created, or may not be written
        kCreateTemporary,  // no temporary file can be made beside it
        kWrite,            // writing, or forcing the content to the disk
        kSetPermissions,   // the new version cannot get the old one's permissions
        kReplace,          // the new version cannot be put in the old one's place
    };

    // `path` is the file the failure concerns, as the caller named it; empty
    // for standard output.
    FileWriteError(Step step, std::string path, const std::string& reason)
        : std::runtime_error(reason), step_(step), path_(std::move(path)) {}
    Step step() const { return step_; }
    const std::string& path() const { return path_; }
    std::string reason() const { return what(); }

  private:
    Step step_;
    std::string path_;
};

// The reader of a pipe went away (for example "| head"): nothing more is read.
class ReaderGone : public std::exception {};

// A file the bytes are written to in order.
class WritableFile {
  public:
    virtual ~WritableFile() = default;

    // Writes every byte. Throws ReaderGone when the reader of a pipe went away
    // and FileWriteError for any other failure.
    virtual void Write(std::string_view bytes) = 0;

    // Makes what was written final and lets the file go, reporting a late
    // write error as FileWriteError. Nothing is written after it.
    virtual void Finish() = 0;
};

// Standard output; Finish leaves it open for whatever else writes to it.
std::unique_ptr<WritableFile> StandardOutput();

// Creates the file, or empties the existing one, and writes it in place: for
// what cannot be replaced, such as a device or a FIFO. Throws FileWriteError
// when it cannot be opened for writing. Destroyed before Finish, it keeps
// what was written so far.
std::unique_ptr<WritableFile> CreateInPlace(const std::string& path);

// Called once at the start, before anything is written: a write to a pipe
// whose reader went away then throws ReaderGone instead of ending the program.
void KeepRunningWhenReaderGoes();

}  // namespace corvina
