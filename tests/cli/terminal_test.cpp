// corvina-extract on a terminal (a pseudo-terminal): what a person sees.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "file_contents.h"
#include "temp_folder.h"

namespace corvina {
namespace {

const std::string kProgram = CORVINA_EXTRACT_PATH;

struct TerminalRun {
    int exitCode = -1;
    std::string screen;  // every byte the terminal received
};

struct OnTerminal {
    std::vector<std::string> args;
    std::vector<std::string> environment;  // "NAME=value" set, "NAME" removed
    std::string outputFile;                // standard output goes here instead, when set
    // Standard input is a pipe fed these parts, with a pause between them
    // longer than the progress line's redraw interval; none: the terminal.
    std::vector<std::string> inputParts;
};

void Feed(int fd, const std::vector<std::string>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::size_t done = 0;
        while (done < parts[i].size()) {
            const ssize_t n = ::write(fd, parts[i].data() + done, parts[i].size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
}

// Runs the program with standard error (and standard output and input,
// unless redirected) on a new pseudo-terminal, as a shell in a terminal
// window would, and records the screen.
TerminalRun RunOnTerminal(const OnTerminal& run) {
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty");
    int input[2] = {-1, -1};
    if (!run.inputParts.empty()) {
        std::signal(SIGPIPE, SIG_IGN);  // the program may stop reading early
        if (::pipe(input) != 0) throw std::runtime_error("pipe");
    }
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::dup2(run.inputParts.empty() ? slave : input[0], 0);
        if (run.outputFile.empty()) {
            ::dup2(slave, 1);
        } else {
            const int out = ::open(run.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
        }
        ::dup2(slave, 2);
        ::closefrom(3);
        std::signal(SIGPIPE, SIG_DFL);
        for (const std::string& change : run.environment) {
            const std::size_t equals = change.find('=');
            if (equals == std::string::npos)
                ::unsetenv(change.c_str());
            else
                ::setenv(change.substr(0, equals).c_str(), change.c_str() + equals + 1, 1);
        }
        std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
        for (const std::string& arg : run.args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(kProgram.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(slave);
    std::thread feeder;
    if (!run.inputParts.empty()) {
        ::close(input[0]);
        feeder = std::thread(Feed, input[1], std::cref(run.inputParts));
    }
    TerminalRun result;
    char buffer[4096];
    for (;;) {  // until the program's side closes (EIO)
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.screen.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (feeder.joinable()) feeder.join();
    ::close(master);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The screen's lines, without the CR the terminal puts before each line end.
std::vector<std::string> LinesOf(const std::string& screen) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = screen.substr(start, end - start);
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    if (start < screen.size()) lines.push_back(screen.substr(start));
    return lines;
}

// Distinct addresses, several hundred kilobytes of them: enough for the
// output to be written out in several pieces while the run goes on.
std::vector<std::string> ManyAddresses(int from, int count) {
    std::vector<std::string> addresses;
    for (int i = from; i < from + count; ++i)
        addresses.push_back("user" + std::to_string(i) + "@example" + std::to_string(i % 17) +
                            ".com");
    return addresses;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Addresses and the progress line on one terminal: every line on the screen
// is an address and nothing else, whatever TERM says.
TEST(OnATerminal, EveryAddressLineIsClean) {
    std::vector<std::string> parts;
    std::vector<std::string> expected;
    for (int part = 0; part < 3; ++part) {
        const std::vector<std::string> addresses = ManyAddresses(part * 6000, 6000);
        parts.push_back(Joined(addresses));
        expected.insert(expected.end(), addresses.begin(), addresses.end());
    }
    for (const std::string term : {"TERM=xterm-256color", "TERM=dumb", "TERM"}) {
        SCOPED_TRACE(term);
        const TerminalRun run = RunOnTerminal({{}, {term}, "", parts});
        EXPECT_EQ(run.exitCode, 0);
        const std::vector<std::string> lines = LinesOf(run.screen);
        EXPECT_EQ(lines.size(), expected.size());
        const auto line =
            std::mismatch(lines.begin(), lines.end(), expected.begin(), expected.end()).first;
        if (line != lines.end())
            ADD_FAILURE() << "line " << (line - lines.begin() + 1)
                          << " is not the address expected: " << ::testing::PrintToString(*line);
        EXPECT_EQ(run.screen.find('\033'), std::string::npos);
    }
}

// With the addresses going elsewhere, the progress line is drawn on the
// terminal and cleared at the end; a dumb terminal (or none named) gets it
// without escape sequences.
TEST(OnATerminal, ProgressLineSpeaksTheTerminalsLanguage) {
    testing::TempFolder folder;
    const std::vector<std::string> addresses = ManyAddresses(0, 6000);
    const std::string input = folder.Write("in.eml", Joined(addresses));
    const std::string output = folder.Path("out.txt");
    const struct {
        std::string term;
        bool escapes;
    } cases[] = {
        {"TERM=xterm-256color", true}, {"TERM=dumb", false}, {"TERM", false}, {"TERM=", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const TerminalRun run = RunOnTerminal({{"-o", output, input}, {c.term}, "", {}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(testing::ReadFile(output), Joined(addresses));
        EXPECT_NE(run.screen.find("1 of 1 files"), std::string::npos) << run.screen;
        EXPECT_EQ(run.screen.find('\033') != std::string::npos, c.escapes) << run.screen;
        // Nothing but the cleared line is left: the prompt starts clean.
        if (c.escapes) {
            EXPECT_TRUE(run.screen.ends_with("\r\033[K")) << run.screen;
        } else {
            const std::size_t lastDraw = run.screen.rfind('\r', run.screen.size() - 2);
            ASSERT_NE(lastDraw, std::string::npos);
            EXPECT_EQ(run.screen.find_first_not_of(' ', lastDraw + 1), run.screen.size() - 1)
                << run.screen;
            EXPECT_TRUE(run.screen.ends_with("\r"));
        }
    }
}

TEST(OnATerminal, QuietAndNoProgressDrawNothing) {
    testing::TempFolder folder;
    const std::string input = folder.Write("in.eml", Joined(ManyAddresses(0, 100)));
    const std::string output = folder.Path("out.txt");
    for (const std::string option : {"-q", "--quiet", "--no-progress"}) {
        const TerminalRun run =
            RunOnTerminal({{option, "-o", output, input}, {"TERM=xterm"}, "", {}});
        EXPECT_EQ(run.exitCode, 0) << option;
        EXPECT_EQ(run.screen, "") << option;
    }
    // The summary starts on a clean line, after the progress line is gone.
    const TerminalRun stats =
        RunOnTerminal({{"--stats", "-o", output, input}, {"TERM=xterm"}, "", {}});
    const std::vector<std::string> lines = LinesOf(stats.screen);
    ASSERT_EQ(lines.size(), 5u) << stats.screen;
    EXPECT_TRUE(lines[0].ends_with("\r\033[K1 file read")) << stats.screen;
    EXPECT_EQ(lines[3], "100 distinct addresses");
}

// With nothing named and standard input on the terminal there is nothing to
// read: a usage message, as grep gives.
TEST(OnATerminal, NoPathAndNoPipeIsAUsageError) {
    const TerminalRun run = RunOnTerminal({{}, {"TERM=xterm"}, "", {}});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.screen,
              "Usage: corvina-extract [OPTION]... [PATH]...\r\n"
              "Try 'corvina-extract --help' for more information.\r\n");
}

}  // namespace
}  // namespace corvina
