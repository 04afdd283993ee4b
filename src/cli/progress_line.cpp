#include "progress_line.h"

#include <cstdio>

#include "platform/terminal.h"

namespace corvina::cli {
namespace {
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
}

ProgressLine::ProgressLine(size_t totalFiles)
    : enabled_(StandardErrorIsTerminal()),
      totalFiles_(totalFiles),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

void ProgressLine::AddBytes(std::int64_t bytes) {
    bytes_ += bytes;
    Draw(false);
}

void ProgressLine::FileDone() {
    ++filesDone_;
    Draw(filesDone_ == totalFiles_);
}

void ProgressLine::Clear() {
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}

void ProgressLine::Draw(bool force) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastDraw_ < kRedrawEvery) return;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double megabytes = static_cast<double>(bytes_) / (1024.0 * 1024.0);
    const double rate = seconds > 0 ? megabytes / seconds : 0.0;
    std::fprintf(stderr, "\r\033[K%zu of %zu files, %.1f MiB, %.1f MiB/s", filesDone_, totalFiles_,
                 megabytes, rate);
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace corvina::cli
