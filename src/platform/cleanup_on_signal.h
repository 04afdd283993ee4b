// Removes an unfinished file when the program is ended from outside (Ctrl+C,
// a termination request, a hang-up), so that no temporary file is left behind.
#pragma once

#include <string>

namespace corvina {

// Names the file to remove should the program be ended that way; one file at
// a time. The first call installs the handlers, except for signals that were
// ignored when the program started (nohup keeps SIGHUP ignored). The handler
// removes the file and ends the program by the same signal with its default
// action, so the exit status shows the signal. False, with nothing changed,
// when the path is too long to keep.
[[nodiscard]] bool RemoveOnSignal(const std::string& path);

// Forgets the file: it has been renamed or removed.
void ForgetOnSignal();

// Holds the ending signals back for its lifetime, so that creating or renaming
// the file and telling the handler about it happen as one step. Holds may
// nest; the signals come through when the outermost one ends.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace corvina
