// Removes the unfinished output file when the program is ended by Ctrl+C, a
// termination request or a hang-up, so that no temporary file is left behind.
#pragma once

#include <csignal>
#include <string>

namespace corvina::cli {

// Names the file to remove should SIGINT, SIGTERM or SIGHUP arrive; one file at
// a time. The first call installs the handlers, except for signals that were
// ignored when the program started (nohup keeps SIGHUP ignored). The handler
// removes the file and ends the program by the same signal with its default
// action, so the exit status shows the signal. Throws std::runtime_error when
// the path is too long to keep.
void RemoveOnSignal(const std::string& path);

// Forgets the file: it has been renamed or removed.
void ForgetOnSignal();

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime, so that creating or
// renaming the file and telling the handler about it happen as one step.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace corvina::cli
