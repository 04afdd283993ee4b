// The progress line on a terminal's standard error: files done, bytes, rate.
#pragma once

#include <chrono>
#include <cstdint>

namespace corvina::cli {

class ProgressLine {
  public:
    // Shows anything only when standard error is a terminal.
    explicit ProgressLine(size_t totalFiles);
    void AddBytes(std::int64_t bytes);
    void FileDone();
    // Clears the line so that messages and the shell prompt start on a clean line.
    void Clear();
    // Erases the line before an error message is printed; the next update redraws it.
    void Interrupt() { Clear(); }

  private:
    void Draw(bool force);

    bool enabled_;
    size_t totalFiles_;
    size_t filesDone_ = 0;
    std::int64_t bytes_ = 0;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace corvina::cli
