/*
 * Runs a program in a forked child whose standard input, output and error are three temporary
 * files by default, or pipes when the options ask for a fed input, an unread output or a full
 * error stream. The child resets its signals and environment, may drop root, then execs the
 * program. The parent feeds the input pipe on its own thread while it runs the whileRunning
 * callback and waits, because a long input would fill the pipe and stall both sides. Once the
 * child is gone, the parent reads the output and error files back into the result.
 */
#include "run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace corvina::testing {
namespace {

// The child wrote through a descriptor that shares this file's offset, so the offset sits at the
// end; rewinding is what makes the text readable.
std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    return text;
}

// A pipe whose write end blocks: filled to the last byte while non-blocking.
void FillPipe(int pipe[2]) {
    // Non-blocking writes stop with an error once the pipe is full instead of hanging. The first
    // loop fills it block by block, and the second takes the last free bytes one at a time. The
    // flags are restored so that the child's first write to it blocks.
    const int flags = ::fcntl(pipe[1], F_GETFL);
    ::fcntl(pipe[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (::write(pipe[1], block.data(), block.size()) > 0) {
    }
    while (::write(pipe[1], "x", 1) > 0) {
    }
    ::fcntl(pipe[1], F_SETFL, flags);
}

// The signal state a program gets from a shell: nothing blocked, default
// actions, except for the signals asked to be ignored.
void ResetSignals(const std::vector<int>& ignored) {
    // Dispositions set to SIG_IGN survive exec, and the test process ignores SIGPIPE once a piped
    // input has been used, so defaults must be restored explicitly. The ignored signals are set
    // afterwards so that they win.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(signal, SIG_DFL);
    for (int signal : ignored) std::signal(signal, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Only the first '=' splits an entry: "A=b=c" sets A to "b=c", "X=" sets X to an empty value, and
// "X" removes it.
void ApplyEnvironment(const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos)
            ::unsetenv(change.c_str());
        else
            ::setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
    }
}

// Writes everything to the pipe, then closes it; stops early when the
// program closed its end.
void FeedPipe(int fd, const std::string& bytes) {
    // EINTR is retried. Any other failure, such as EPIPE once the program closed its end, stops
    // writing, and SIGPIPE is ignored so that it is only an error. Closing the pipe gives the
    // program end of file.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProgramOptions& options) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The input is written and rewound, so the child starts reading at its first byte.
    std::fputs(options.input.c_str(), in);
    std::fflush(in);
    std::rewind(in);
    int closedPipe[2] = {-1, -1};
    if (options.closedStdout && ::pipe(closedPipe) != 0) throw std::runtime_error("pipe");
    int inputPipe[2] = {-1, -1};
    if (options.inputThroughPipe) {
        // A program that stops reading early must not end the test with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        if (::pipe(inputPipe) != 0) throw std::runtime_error("pipe");
    }
    int fullPipe[2] = {-1, -1};
    if (options.blockedStderr) {
        if (::pipe(fullPipe) != 0) throw std::runtime_error("pipe");
        // The pipe is filled before the fork, so it is already full when the program first writes
        // to standard error.
        FillPipe(fullPipe);
    }

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        ::dup2(options.inputThroughPipe ? inputPipe[0] : fileno(in), 0);
        // The child must drop its copy of the write end; otherwise the pipe would keep a writer
        // after the feeder closes its own copy, and the program would never see end of file.
        if (options.inputThroughPipe) {
            ::close(inputPipe[0]);
            ::close(inputPipe[1]);
        }
        ::dup2(options.closedStdout ? closedPipe[1] : fileno(out), 1);
        ::dup2(options.blockedStderr ? fullPipe[1] : fileno(err), 2);
        if (options.closedStdout) ::close(closedPipe[0]);
        // The parent keeps the read end open until the child has been reaped, so the full pipe has
        // a reader and the program's writes block instead of failing with EPIPE.
        if (options.blockedStderr) ::close(fullPipe[0]);
        ResetSignals(options.ignoredSignals);
        ApplyEnvironment(options.environment);
        // The groups must be changed before setuid, since a process that is no longer root can no
        // longer change them. Any failure ends the child with kCannotDropPrivileges.
        if (options.asUnprivileged && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(kCannotDropPrivileges);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    // With both of the parent's ends closed and the child's read end closed, the program's
    // standard output has no reader left.
    if (options.closedStdout) {
        ::close(closedPipe[0]);
        ::close(closedPipe[1]);
    }
    std::thread feeder;
    if (options.inputThroughPipe) {
        ::close(inputPipe[0]);
        // The feeder holds a reference to options.input, which outlives the thread because the
        // thread is joined before RunProgram returns.
        feeder = std::thread(FeedPipe, inputPipe[1], std::cref(options.input));
    }
    // The callback runs before waitpid, so it can signal a program that would otherwise block
    // forever on the full pipe.
    if (options.whileRunning) options.whileRunning(child);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (feeder.joinable()) feeder.join();
    if (options.blockedStderr) {
        ::close(fullPipe[0]);
        ::close(fullPipe[1]);
    }
    ProgramResult result;
    // A program ended by a signal gets exitCode -1 and a nonzero signal; one that exited gets
    // signal 0.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.out = ReadAll(out);
    // With blockedStderr the error file was never the program's standard error, so result.err
    // comes back empty.
    result.err = ReadAll(err);
    std::fclose(in);
    std::fclose(out);
    std::fclose(err);
    return result;
}

}  // namespace corvina::testing
