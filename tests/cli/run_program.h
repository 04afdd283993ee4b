// Runs a program to its end with given arguments and standard input, and
// collects its exit status and both output streams.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace corvina::testing {

struct ProgramResult {
    int exitCode = -1;  // -1 when it did not exit normally
    int signal = 0;     // the signal that ended it, 0 when it exited
    std::string out;
    std::string err;
};

struct ProgramOptions {
    std::string input;              // written to its standard input
    bool inputThroughPipe = false;  // a pipe fed while it runs, instead of a file
    // Variables set ("NAME=value") or, without "=", removed for the program.
    std::vector<std::string> environment;
    bool closedStdout = false;    // standard output is a pipe nobody reads
    bool asUnprivileged = false;  // when root, run as user and group 65534
    // Standard error is a pipe that is already full and never read: the
    // program's first message blocks it until a signal ends it. Its standard
    // error is not collected.
    bool blockedStderr = false;
    std::vector<int> ignoredSignals;  // ignored when it starts, as under nohup
    // Called once the program has started, before waiting for its end.
    std::function<void(pid_t)> whileRunning;
};

// The exit status of a program run as a user that cannot switch to user 65534.
inline constexpr int kCannotDropPrivileges = 126;

// The program is found on PATH when its name has no slash.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProgramOptions& options = {});

}  // namespace corvina::testing
