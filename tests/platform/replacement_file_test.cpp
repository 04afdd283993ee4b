/*
 * Checks CreateReplacement, which writes a new version beside its target and puts it in place at
 * Finish. Until Finish, the folder must look as it did, whether the object is destroyed, creation
 * fails or an ending signal arrives. On success, permissions and links are kept. Failures name the
 * step, the path as given and strerror's text. WritesInPlace picks out the targets that are not
 * regular files.
 */
#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "file_contents.h"
#include "special_files.h"
#include "temp_folder.h"

namespace corvina {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;

std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// Keeps the permission, setuid, setgid and sticky bits and drops the file type. If stat fails, the
// zeroed info gives 0.
mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

const std::string kOld = "the old version\r\n";

class ReplacementFileTest : public ::testing::Test {
  protected:
    TempFolder tmp_;
    // tmp_ is declared first, so the folder exists before old_ is written into it.
    const std::string old_ = tmp_.Write("out.txt", kOld);
};

// Whatever stops a replacement before Finish, the old file (or its absence)
// is what the folder shows afterwards.
TEST_F(ReplacementFileTest, UnfinishedReplacementLeavesTheFolderAsItWas) {
    // Covers both a target that exists and one that does not.
    for (const std::string name : {"out.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        {
            const auto file = CreateReplacement(tmp_.Path(name));
            file->Write("half of the new ");
            EXPECT_EQ(NamesIn(tmp_.root()).size(), 2u) << "the new version is written beside";
        }
        // new.txt never appears, because nothing was finished.
        EXPECT_EQ(NamesIn(tmp_.root()), std::set<std::string>{"out.txt"});
        EXPECT_EQ(ReadFile(old_), kOld);
    }
}

TEST_F(ReplacementFileTest, FinishPutsTheNewVersionInPlaceKeepingPermissionsAndLinks) {
    ::chmod(old_.c_str(), 0640);
    const std::string link = tmp_.Path("link.txt");
    fs::create_symlink(old_, link);
    // The replacement is made through the link. The link must stay a link while its target gets
    // the new text and keeps 0640.
    const auto file = CreateReplacement(link);
    file->Write("new\n");
    file->Finish();
    EXPECT_EQ(ReadFile(old_), "new\n");
    EXPECT_EQ(PermissionsOf(old_), 0640u);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(NamesIn(tmp_.root()), (std::set<std::string>{"link.txt", "out.txt"}));
}

TEST_F(ReplacementFileTest, FailuresNameTheStepAndTheSystemsReason) {
    fs::create_directory(tmp_.Path("folder"));
    tmp_.Write("folder/kept.txt", "kept");
    struct Case {
        std::string path;
        FileWriteError::Step step;
        int error;
        bool atFinish;
    };
    // A trailing slash fails at the first step and a missing parent fails at the temporary file. A
    // folder without a slash gets as far as Finish.
    const Case cases[] = {
        {tmp_.Path("folder") + "/", FileWriteError::Step::kCreate, EISDIR, false},
        {tmp_.Path("missing/out.txt"), FileWriteError::Step::kCreateTemporary, ENOENT, false},
        // Nothing but a file is replaced: a folder refuses at the rename.
        {tmp_.Path("folder"), FileWriteError::Step::kReplace, EISDIR, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            const auto file = CreateReplacement(c.path);
            // Only the case expected to fail at Finish may get past creation.
            EXPECT_TRUE(c.atFinish) << "created";
            file->Write("new\n");
            file->Finish();
            ADD_FAILURE() << "no failure";
        } catch (const FileWriteError& error) {
            EXPECT_EQ(error.step(), c.step);
            EXPECT_EQ(error.path(), c.path);
            EXPECT_EQ(error.reason(), std::strerror(c.error));
        }
        // After every failure, no temporary file remains and the folder's file is untouched.
        EXPECT_EQ(NamesIn(tmp_.root()), (std::set<std::string>{"folder", "out.txt"}));
        EXPECT_EQ(NamesIn(tmp_.Path("folder")), std::set<std::string>{"kept.txt"});
    }
}

// The signal ends the program before any destructor runs: only the handler
// can remove the unfinished file.
TEST_F(ReplacementFileTest, EndingSignalRemovesTheUnfinishedFileAndEndsByThatSignal) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // Forking lets the signal end a child rather than the test run.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const auto file = CreateReplacement(old_);
            file->Write("half of the new ");
            ::raise(signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(NamesIn(tmp_.root()), std::set<std::string>{"out.txt"});
        EXPECT_EQ(ReadFile(old_), kOld);
    }
}

TEST_F(ReplacementFileTest, OnlyWhatIsNotARegularFileIsWrittenInPlace) {
    testing::MakeFifo(tmp_.Path("fifo"));
    fs::create_directory(tmp_.Path("folder"));
    fs::create_symlink("/dev/null", tmp_.Path("link-to-null"));
    const struct {
        std::string path;
        bool inPlace;
    } cases[] = {
        {old_, false},
        {tmp_.Path("missing.txt"), false},
        {tmp_.Path("fifo"), true},
        {tmp_.Path("folder"), true},
        {"/dev/null", true},
        {tmp_.Path("link-to-null"), true},
    };
    // Regular and missing files are replaced, while a FIFO, a folder, a device and a link to a
    // device are written in place.
    for (const auto& c : cases) EXPECT_EQ(WritesInPlace(c.path), c.inPlace) << c.path;
}

}  // namespace
}  // namespace corvina
