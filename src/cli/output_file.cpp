#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "replacement_file.h"

namespace corvina::cli {
namespace {
constexpr size_t kFlushAt = 64 * 1024;
}

OutputFile::OutputFile(const std::string& path) : name_(path.empty() ? "standard output" : path) {
    if (path.empty()) return;
    if (!WritesInPlace(path)) {
        replacement_ = std::make_unique<ReplacementFile>(path);
        fd_ = replacement_->fd();
        return;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw std::runtime_error(path + ": cannot create: " + std::strerror(errno));
    ownsFd_ = true;
}

OutputFile::~OutputFile() {
    if (ownsFd_) ::close(fd_);
}

void OutputFile::WriteLine(std::string_view line) {
    buffer_.append(line);
    buffer_.push_back('\n');
    if (buffer_.size() >= kFlushAt) Flush();
}

void OutputFile::Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
}

void OutputFile::Flush() {
    size_t written = 0;
    while (written < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EPIPE) throw OutputClosed();
        if (n < 0) throw std::runtime_error(name_ + ": cannot write: " + std::strerror(errno));
        written += static_cast<size_t>(n);
    }
    buffer_.clear();
}

void OutputFile::Close() {
    if (closed_) return;
    Flush();
    closed_ = true;
    if (replacement_) {
        replacement_->Commit();
        return;
    }
    if (!ownsFd_) return;
    ownsFd_ = false;
    if (::close(fd_) != 0) throw std::runtime_error(name_ + ": cannot write: " + std::strerror(errno));
}

}  // namespace corvina::cli
