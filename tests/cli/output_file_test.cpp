// corvina-extract -o FILE: the old file stays whole until the new one is
// complete, whatever ends the run.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "file_contents.h"
#include "run_program.h"
#include "special_files.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::NamesIn;
using testing::ProgramOptions;
using testing::ReadFile;
using testing::RunProgram;
using testing::TempFolder;

const std::string kProgram = CORVINA_EXTRACT_PATH;
const std::string kOldContent = "the list of last week\r\nkept@example.com\r\n";
const std::string kFirstAddresses = "Bob@Example.com\nann@example.org\n";

mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The inputs and the output live in different folders, so that anything the
// program leaves beside the output shows up in the output's folder.
class OutputToFile : public ::testing::Test {
  protected:
    void SetUp() override {
        first = inputs.Write("first.eml", "From: Bob <Bob@Example.com>\r\nTo: ann@example.org\r\n");
        second = inputs.Write("second.eml", "carl@example.net\n");
        output = outputs.Write("out.txt", kOldContent);
    }

    TempFolder inputs, outputs;
    std::string first, second, output;
};

TEST_F(OutputToFile, ReplacesTheFileKeepingItsPermissionsAndLinks) {
    ::chmod(output.c_str(), 0640);
    const auto result = RunProgram(kProgram, {"-o", output, first});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(output), kFirstAddresses);
    EXPECT_EQ(PermissionsOf(output), 0640u);
    EXPECT_EQ(NamesIn(outputs.root()), std::set<std::string>{"out.txt"});

    // A new file gets what any new file gets there.
    const std::string fresh = outputs.Path("fresh.txt");
    EXPECT_EQ(RunProgram(kProgram, {"-o", fresh, first}).exitCode, 0);
    EXPECT_EQ(PermissionsOf(fresh), 0666u & ~CurrentUmask());

    // Through a link, the file it leads to is replaced and the link stays.
    const std::string link = outputs.Path("link.txt");
    ASSERT_EQ(::symlink(output.c_str(), link.c_str()), 0);
    EXPECT_EQ(RunProgram(kProgram, {"-o", link, second}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(output), "carl@example.net\n");
    EXPECT_EQ(NamesIn(outputs.root()), (std::set<std::string>{"fresh.txt", "link.txt", "out.txt"}));
}

// Sends the signals once the unfinished output has appeared beside the old
// file (the program then holds it open); gives up waiting after ten seconds
// and signals anyway, so a program that never makes one fails the test
// rather than hanging it.
std::function<void(pid_t)> SignalWhenOutputStarts(const std::filesystem::path& folder,
                                                  std::vector<int> signals, bool& started) {
    return [folder, signals, &started](pid_t program) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (NamesIn(folder).size() < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        started = NamesIn(folder).size() >= 2;
        for (int signal : signals) {
            ::kill(program, signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
}

// The missing input's message blocks the program on its full standard error,
// mid-run, after the first file's addresses went to the output.
TEST_F(OutputToFile, InterruptedRunLeavesTheOldFileWholeAndNoTemporaryFile) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        bool started = false;
        ProgramOptions interrupted;
        interrupted.blockedStderr = true;
        interrupted.whileRunning = SignalWhenOutputStarts(outputs.root(), {signal}, started);
        const auto result = RunProgram(
            kProgram, {"-o", output, first, inputs.Path("missing.eml"), second}, interrupted);
        EXPECT_TRUE(started) << "no temporary output appeared beside " << output;
        EXPECT_EQ(result.signal, signal) << "exit code " << result.exitCode;
        EXPECT_EQ(ReadFile(output), kOldContent);
        EXPECT_EQ(NamesIn(outputs.root()), std::set<std::string>{"out.txt"});
    }
}

// Under nohup a hang-up does not end the run; a later SIGTERM still cleans up.
TEST_F(OutputToFile, SignalIgnoredAtStartStaysIgnored) {
    bool started = false;
    ProgramOptions nohup;
    nohup.blockedStderr = true;
    nohup.ignoredSignals = {SIGHUP};
    nohup.whileRunning = SignalWhenOutputStarts(outputs.root(), {SIGHUP, SIGTERM}, started);
    const auto result = RunProgram(kProgram, {"-o", output, inputs.Path("missing.eml")}, nohup);
    EXPECT_TRUE(started);
    EXPECT_EQ(result.signal, SIGTERM);
    EXPECT_EQ(ReadFile(output), kOldContent);
    EXPECT_EQ(NamesIn(outputs.root()), std::set<std::string>{"out.txt"});
}

// A 1 MiB tmpfs mounted on a folder for the object's lifetime.
class SmallTmpfs {
  public:
    explicit SmallTmpfs(const std::string& where) : where_(where) {
        if (::mount("tmpfs", where.c_str(), "tmpfs", 0, "size=1m") != 0) error_ = errno;
    }
    ~SmallTmpfs() {
        if (mounted()) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return error_ == 0; }
    int error() const { return error_; }

  private:
    std::string where_;
    int error_ = 0;
};

TEST_F(OutputToFile, FullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string disk = outputs.Path("disk");
    std::filesystem::create_directory(disk);
    const SmallTmpfs tmpfs(disk);
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a 1 MiB tmpfs here (" << std::strerror(tmpfs.error())
                     << "); the full-disk case is not checked";

    const std::string old = std::string(300 * 1024, 'o') + "\n";
    const std::string target = disk + "/out.txt";
    std::ofstream(target, std::ios::binary) << old;
    std::string many;  // about 1.3 MB of addresses, more than the disk has left
    for (int i = 0; i < 60000; ++i) many += "user" + std::to_string(i) + "@example.com\n";
    const std::string big = inputs.Write("many.eml", many);

    for (const char* format : {"lines", "comma", "spaced"}) {
        SCOPED_TRACE(format);
        const auto result = RunProgram(kProgram, {"--format", format, "-o", target, big});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(std::strerror(ENOSPC)), std::string::npos) << result.err;
        EXPECT_TRUE(ReadFile(target) == old) << "the old file was changed";
        EXPECT_EQ(NamesIn(disk), std::set<std::string>{"out.txt"});
    }
}

TEST_F(OutputToFile, OutputMayBeItsOwnInput) {
    const std::string message = inputs.Write("in.eml", "To: ann@example.org, bob@example.com\r\n");
    const auto result = RunProgram(kProgram, {"-o", message, message});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFile(message), "ann@example.org\nbob@example.com\n");
}

// Whatever cannot be replaced (a FIFO, a device such as /dev/null) is written as it is.
TEST_F(OutputToFile, WritesIntoAFifoInPlace) {
    const std::string fifo = outputs.Path("fifo");
    testing::MakeFifo(fifo);
    std::string received;
    std::thread reader([&] { received = ReadFile(fifo); });
    const auto result = RunProgram(kProgram, {"-o", fifo, first});
    reader.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(received, kFirstAddresses);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(NamesIn(outputs.root()), (std::set<std::string>{"fifo", "out.txt"}));
}

}  // namespace
}  // namespace corvina
