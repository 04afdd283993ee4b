/*
 * Writes output in place to a descriptor: either standard output, which is never closed, or a file
 * created or emptied at its path, which Finish or the destructor closes once. WriteAllTo loops
 * until every byte is out and turns a closed pipe into ReaderGone. That depends on
 * KeepRunningWhenReaderGoes having set SIGPIPE to be ignored first.
 */
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/posix_descriptor.h"
#include "platform/writable_file.h"

namespace corvina {
namespace {

// A descriptor written in place; closed at Finish only when it was opened here.
class DescriptorFile final : public WritableFile {
  public:
    DescriptorFile(int fd, bool owned, std::string path)
        : fd_(fd), owned_(owned), path_(std::move(path)) {}
    ~DescriptorFile() override {
        if (owned_) ::close(fd_);
    }
    DescriptorFile(const DescriptorFile&) = delete;
    DescriptorFile& operator=(const DescriptorFile&) = delete;

    void Write(std::string_view bytes) override { WriteAllTo(fd_, bytes, path_); }

    void Finish() override {
        if (!owned_) return;
        // owned_ is cleared before close, so the destructor never closes the descriptor a second
        // time, even when this close fails and throws.
        owned_ = false;
        // A file system may report a failed write only here.
        if (::close(fd_) != 0)
            throw FileWriteError(FileWriteError::Step::kWrite, path_, std::strerror(errno));
    }

  private:
    int fd_;
    bool owned_;
    std::string path_;
};

}  // namespace

void WriteAllTo(int fd, std::string_view bytes, const std::string& path) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        // EPIPE only arrives here once SIGPIPE is ignored; otherwise the signal ends the process
        // before write returns.
        if (n < 0 && errno == EPIPE) throw ReaderGone();
        if (n < 0) throw FileWriteError(FileWriteError::Step::kWrite, path, std::strerror(errno));
        written += static_cast<std::size_t>(n);
    }
}

std::unique_ptr<WritableFile> StandardOutput() {
    // Standard output has no path, so its write errors carry an empty name.
    return std::make_unique<DescriptorFile>(STDOUT_FILENO, false, std::string());
}

std::unique_ptr<WritableFile> CreateInPlace(const std::string& path) {
    // O_TRUNC empties an existing file at once, before anything is written. Mode 0666 is narrowed
    // by the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw FileWriteError(FileWriteError::Step::kCreate, path, std::strerror(errno));
    return std::make_unique<DescriptorFile>(fd, true, path);
}

void KeepRunningWhenReaderGoes() {
    // A closed pipe then shows up as EPIPE from write.
    ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace corvina
