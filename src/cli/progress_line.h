// The progress line on a terminal's standard error: files done, bytes, rate.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace corvina::cli {

enum class ProgressStyle {
    kNone,     // nothing is drawn
    kPlain,    // redrawn after a carriage return, padded with spaces
    kEscapes,  // redrawn after a carriage return and the erase-line sequence
};

// What the streams are connected to.
struct Terminals {
    bool errorIsTerminal = false;
    bool outputSharesTerminal = false;  // standard output is standard error's terminal
    bool takesEscapeSequences = false;  // TERM is set and not "dumb"
};

// The progress line is drawn only on a terminal's standard error, and never
// where the addresses go to the same terminal: a line redrawn between them
// would be glued to them. A terminal without a type, or "dumb", gets no
// escape sequences.
ProgressStyle ChooseProgressStyle(bool wanted, bool addressesToStandardOutput,
                                  const Terminals& terminals);

class ProgressLine {
  public:
    ProgressLine(size_t totalFiles, ProgressStyle style);
    void AddBytes(std::int64_t bytes);
    void FileDone();
    // Clears the line so that messages and the shell prompt start on a clean line.
    void Clear();
    // Erases the line before an error message is printed; the next update redraws it.
    void Interrupt() { Clear(); }

  private:
    void Draw(bool force);
    void Put(const std::string& text);

    ProgressStyle style_;
    size_t totalFiles_;
    size_t filesDone_ = 0;
    std::int64_t bytes_ = 0;
    size_t drawnWidth_ = 0;  // characters on the line now; 0 when it is clean
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace corvina::cli
