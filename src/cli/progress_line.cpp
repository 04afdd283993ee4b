/*
 * Draws a one-line progress report on standard error and redraws it in place. AddBytes and
 * FileDone update the counts and call Draw. Draw redraws at most every 200 ms, but is forced when
 * the last file is done so the final count shows. Put writes the text after a carriage return and
 * records in drawnWidth_ how much of the line is covered, so Clear and the plain style can blank
 * it with spaces.
 */
#include "progress_line.h"

#include <algorithm>
#include <cstdio>

namespace corvina::cli {
namespace {
constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
}

ProgressStyle ChooseProgressStyle(bool wanted, bool addressesToStandardOutput,
                                  const Terminals& terminals) {
    if (!wanted || !terminals.errorIsTerminal) return ProgressStyle::kNone;
    if (addressesToStandardOutput && terminals.outputSharesTerminal) return ProgressStyle::kNone;
    return terminals.takesEscapeSequences ? ProgressStyle::kEscapes : ProgressStyle::kPlain;
}

ProgressLine::ProgressLine(size_t totalFiles, ProgressStyle style)
    : style_(style),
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
    if (drawnWidth_ == 0) return;
    if (style_ == ProgressStyle::kEscapes)
        std::fputs("\r\033[K", stderr);
    else
        std::fprintf(stderr, "\r%*s\r", static_cast<int>(drawnWidth_), "");
    std::fflush(stderr);
    drawnWidth_ = 0;
}

void ProgressLine::Draw(bool force) {
    if (style_ == ProgressStyle::kNone) return;
    const auto now = std::chrono::steady_clock::now();
    // Updates that come within 200 ms of the last drawing only change the counts, which keeps
    // terminal writes few on a fast scan.
    if (!force && now - lastDraw_ < kRedrawEvery) return;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double megabytes = static_cast<double>(bytes_) / (1024.0 * 1024.0);
    // Guards the division when no time has passed yet; the rate then shows as 0.0.
    const double rate = seconds > 0 ? megabytes / seconds : 0.0;
    char text[128];
    std::snprintf(text, sizeof text, "%zu of %zu files, %.1f MiB, %.1f MiB/s", filesDone_,
                  totalFiles_, megabytes, rate);
    Put(text);
}

void ProgressLine::Put(const std::string& text) {
    if (style_ == ProgressStyle::kEscapes) {
        std::fprintf(stderr, "\r\033[K%s", text.c_str());
    } else {
        // Spaces cover what is left of a longer line drawn before.
        const int pad = drawnWidth_ > text.size() ? static_cast<int>(drawnWidth_ - text.size()) : 0;
        std::fprintf(stderr, "\r%s%*s", text.c_str(), pad, "");
    }
    std::fflush(stderr);
    // The width keeps the widest line: after a 40-character line and a 35-character one padded
    // with 5 spaces, 40 columns are still covered.
    drawnWidth_ = std::max(drawnWidth_, text.size());
}

}  // namespace corvina::cli
