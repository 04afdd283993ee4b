// corvina-extract end to end: the real program on temporary files.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "encoded_mail.h"
#include "file_contents.h"
#include "run_program.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::ProgramOptions;
using testing::ReadFile;
using testing::RunProgram;
using testing::TempFolder;

// The program under test, as the build names it in CORVINA_EXTRACT_PATH; every test runs it as a
// separate process and reads back its exit status, standard output and standard error.
const std::string kProgram = CORVINA_EXTRACT_PATH;

// Each test gets a fresh folder holding two mails that share addresses in different letter case,
// so the output shows whose spelling wins and in what order.
class CorvinaExtract : public ::testing::Test {
  protected:
    void SetUp() override {
        // Opens the folder to every user, so runs made as the unprivileged user can still reach
        // the files written inside it.
        std::filesystem::permissions(folder.root(), std::filesystem::perms::all);
        first =
            folder.Write("first.eml", "From: Bob <Bob@Example.com>\r\nTo: ann@example.org.\r\n");
        // Repeats bob and ann from first.eml in other cases; the expected outputs show addresses
        // are matched without regard to case, and the first spelling met is the one printed.
        second = folder.Write("second.eml", "bob@example.com, carl@example.net; ANN@EXAMPLE.ORG\n");
    }
    TempFolder folder;
    std::string first, second;
};

TEST_F(CorvinaExtract, PrintsEachAddressOnceInOrderOfFirstOccurrence) {
    const auto result = RunProgram(kProgram, {first, second});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "Bob@Example.com\nann@example.org\ncarl@example.net\n");
    EXPECT_EQ(result.err, "");  // no progress line when standard error is no terminal

    const auto reversed = RunProgram(kProgram, {second, first});
    EXPECT_EQ(reversed.out, "bob@example.com\ncarl@example.net\nANN@EXAMPLE.ORG\n");
}

// A missing file, an unreadable file and a FIFO each give one line on standard error, in argument
// order, while the readable inputs in between are still processed.
TEST_F(CorvinaExtract, ReportsEachBadInputAndGoesOn) {
    const std::string fifo = folder.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string locked = folder.Write("locked.eml", "secret@example.com");
    ::chmod(locked.c_str(), 0);
    const std::string missing = folder.Path("missing.eml");

    ProgramOptions unprivileged;
    unprivileged.asUnprivileged = true;  // root reads everything
    const auto result = RunProgram(kProgram, {missing, first, locked, fifo, second}, unprivileged);
    // The helper returns kCannotDropPrivileges instead of the program's status when it cannot
    // switch users, so the test is skipped rather than failed.
    if (result.exitCode == testing::kCannotDropPrivileges)
        GTEST_SKIP() << "cannot run as user 65534";
    EXPECT_EQ(result.exitCode, 2);
    // The same output as first and second alone: a bad input adds nothing and does not stop the
    // run.
    EXPECT_EQ(result.out, "Bob@Example.com\nann@example.org\ncarl@example.net\n");
    EXPECT_EQ(result.err, "corvina-extract: " + missing + ": No such file or directory\n" +
                              "corvina-extract: " + locked + ": Permission denied\n" +
                              "corvina-extract: " + fifo +
                              ": is a FIFO (named pipe), not a regular file\n");
}

// A folder stands for its files and those below it: its own files first,
// then level by level; "--ext" keeps one extension, as adding all files of
// a folder in the window does.
TEST_F(CorvinaExtract, WalksFoldersInTheWindowsScanOrder) {
    // The folder names are chosen so that a-level1 sorts before b-level1, and deeper sits one
    // level further down, which makes the breadth-first order visible in the output.
    TempFolder tree;
    tree.Write("top.eml", "top@example.org");
    tree.Write("b-level1/one.txt", "one@example.org");
    tree.Write("a-level1/deeper/two.EML", "two@example.org");
    tree.Write("a-level1/three.eml", "three@example.org");
    tree.Write("~lock.eml", "lock@example.org");
    const std::string root = tree.root().string();

    // Trace of the first case: top.eml at the root, then three.eml and one.txt from the level-1
    // folders in name order, then two.EML from level 2; with --ext eml, one.txt drops out and
    // two.EML stays, so the extension match ignores case.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{root}, "top@example.org\nthree@example.org\none@example.org\ntwo@example.org\n"},
        {{"--ext", "eml", root}, "top@example.org\nthree@example.org\ntwo@example.org\n"},
        {{first, root + "/", second},
         "Bob@Example.com\nann@example.org\ntop@example.org\nthree@example.org\n"
         "one@example.org\ntwo@example.org\ncarl@example.net\n"},
    };
    for (const auto& c : cases) {
        const auto result = RunProgram(kProgram, c.args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.err, "");
    }
}

// With -o the addresses go only to the file and standard output stays empty.
TEST_F(CorvinaExtract, WritesToTheOutputFile) {
    const std::string output = folder.Path("out.txt");
    const auto result = RunProgram(kProgram, {"-o", output, first});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(output), "Bob@Example.com\nann@example.org\n");

    // The folder for the output does not exist, so the file cannot be made; the run ends with
    // status 2 and a message containing "cannot create".
    const auto unwritable = RunProgram(kProgram, {"-o", folder.Path("no/such/dir/out.txt"), first});
    EXPECT_EQ(unwritable.exitCode, 2);
    EXPECT_NE(unwritable.err.find("cannot create"), std::string::npos) << unwritable.err;
}

TEST_F(CorvinaExtract, ReadsPathsFromAListFileOrStandardInput) {
    // The list has a CRLF line end and a blank line; the expected output shows both are tolerated,
    // with the CR stripped and the blank line skipped.
    const std::string list = folder.Write("list.txt", second + "\r\n\n" + first + "\n");
    const std::string expected = "bob@example.com\ncarl@example.net\nANN@EXAMPLE.ORG\n";
    EXPECT_EQ(RunProgram(kProgram, {"--files-from", list}).out, expected);

    ProgramOptions piped;
    piped.input = second + "\n" + first + "\n";
    // "-" as the list name reads the list from standard input.
    EXPECT_EQ(RunProgram(kProgram, {"--files-from", "-"}, piped).out, expected);
    // Paths on the command line keep their place among the listed ones.
    EXPECT_EQ(RunProgram(kProgram, {first, "--files-from=" + list}).out,
              "Bob@Example.com\nann@example.org\ncarl@example.net\n");
}

TEST_F(CorvinaExtract, UsageErrorsExitWithTwo) {
    // An unknown option, an option missing its value, a list file that is absent and an unknown
    // format are all usage errors.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", first},
        {"-o"},
        {"--files-from", folder.Path("missing-list")},
        {"--format", "xml", first},
        {"--format"}};
    for (const auto& args : cases) {
        const auto result = RunProgram(kProgram, args);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(result.out, "");
        // Every usage error points to --help on standard error and writes nothing to standard
        // output.
        EXPECT_NE(result.err.find("--help"), std::string::npos) << result.err;
    }
    const auto help = RunProgram(kProgram, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 is a starts-with test: the help text must begin with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: corvina-extract", 0), 0u);
    for (const std::string option : {"--version", "-V"}) {
        const auto version = RunProgram(kProgram, {option});
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out.rfind("corvina-extract ", 0), 0u) << option;
    }
}

// Output far larger than one small write, so the program is still writing when it finds its
// standard output closed; every format must end with status 0 and nothing on standard error.
TEST_F(CorvinaExtract, StopsQuietlyWhenTheReaderGoesAway) {
    std::string many;
    for (int i = 0; i < 50000; ++i) many += "user" + std::to_string(i) + "@example.com\n";
    const std::string big = folder.Write("many.eml", many);
    ProgramOptions closed;
    closed.closedStdout = true;
    for (const char* format : {"lines", "comma", "spaced"}) {
        const auto result = RunProgram(kProgram, {"--format", format, big}, closed);
        EXPECT_EQ(result.exitCode, 0) << format;
        EXPECT_EQ(result.err, "") << format;
    }
}

// The comma and spaced formats end lines with CRLF; comma puts a comma after every address but the
// last, and spaced pads each line to the longest address and ends it with a tab.
TEST_F(CorvinaExtract, WritesTheWindowsResultsFiles) {
    const std::string none = folder.Write("none.eml", "no addresses here\n");
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"--format", "lines", first, second},
         "Bob@Example.com\nann@example.org\ncarl@example.net\n"},
        {{"--format=comma", first, second},
         "Bob@Example.com,\r\nann@example.org,\r\ncarl@example.net\r\n"},
        {{"--format", "spaced", first, second},
         "Results         \t\r\nBob@Example.com \t\r\nann@example.org \t\r\n"
         "carl@example.net\t\r\n"},
        {{"--format", "comma", none}, ""},
        {{"--format", "spaced", none}, "Results\t\r\n"},
    };
    for (const Case& c : cases) {
        const auto result = RunProgram(kProgram, c.args);
        // The expected status is derived from the case: 0 when the output holds an address, 1 when
        // it holds none.
        EXPECT_EQ(result.exitCode, c.out.find('@') != std::string::npos ? 0 : 1)
            << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.err, "");
    }
    // To a file, replacing what it held; an unreadable input still gives the
    // file of the others, and exit status 2.
    const std::string output = folder.Write("out.txt", std::string(1000, 'x'));
    const auto result =
        RunProgram(kProgram, {"--format", "comma", "-o", output, folder.Path("missing"), first});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(ReadFile(output), "Bob@Example.com,\r\nann@example.org\r\n");
}

// A results file that cannot be written or created is told once, as the
// program's own message, and the exit status says something went wrong.
TEST_F(CorvinaExtract, AResultsFileThatFailsIsReportedOnceWithExitStatusTwo) {
    // A folder without write permission for the unprivileged user, so nothing can be created
    // inside it.
    const std::string sealed = folder.Path("sealed");
    std::filesystem::create_directory(sealed);
    ::chmod(sealed.c_str(), 0555);
    ProgramOptions unprivileged;
    unprivileged.asUnprivileged = true;  // root writes anywhere
    for (const std::string format : {"comma", "spaced"}) {
        SCOPED_TRACE(format);
        // Writing to /dev/full fails with ENOSPC; the failure must be reported once, with the path
        // and the system's message, and nothing on standard output.
        const auto full = RunProgram(kProgram, {"--format", format, "-o", "/dev/full", first});
        EXPECT_EQ(full.exitCode, 2);
        EXPECT_EQ(full.out, "");
        EXPECT_EQ(full.err, "corvina-extract: /dev/full: cannot write: " +
                                std::string(std::strerror(ENOSPC)) + "\n");

        const std::string output = sealed + "/out.txt";
        const auto refused =
            RunProgram(kProgram, {"--format", format, "-o", output, first}, unprivileged);
        if (refused.exitCode == testing::kCannotDropPrivileges)
            GTEST_SKIP() << "cannot run as user 65534";
        EXPECT_EQ(refused.exitCode, 2);
        // The program first creates a temporary file beside the output; the refusal to create it
        // is the error reported, with EACCES's text.
        EXPECT_EQ(refused.err, "corvina-extract: " + output +
                                   ": cannot create a temporary file beside it: " +
                                   std::strerror(EACCES) + "\n");
        // A failed run leaves no temporary file behind in the folder.
        EXPECT_TRUE(std::filesystem::is_empty(sealed));
    }
}

// 0: an address was written and nothing went wrong; 1: none found and
// nothing went wrong; 2: something went wrong, whatever was found.
TEST_F(CorvinaExtract, ExitStatusTellsFoundNothingFoundAndTrouble) {
    // none.eml has no address and empty-folder has no files; both count as nothing found, not as
    // trouble.
    const std::string none = folder.Write("none.eml", "no addresses here\n");
    const std::string empty = folder.Path("empty-folder");
    std::filesystem::create_directory(empty);
    const std::string missing = folder.Path("missing.eml");
    const std::string out = folder.Path("out.txt");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::vector<Case> cases = {
        {{first}, 0},
        {{first, none}, 0},
        {{"-o", out, first}, 0},
        {{"--format", "comma", first}, 0},
        {{"--format", "spaced", first}, 0},
        {{none}, 1},
        {{empty}, 1},
        {{"-o", out, none}, 1},
        {{"--format", "comma", none}, 1},
        {{"--format", "spaced", none}, 1},  // the header alone
        {{first, missing}, 2},
        {{missing, first}, 2},
        {{none, missing}, 2},
        {{"--format", "spaced", missing, first}, 2},
        {{"-o", folder.Path("no/such/dir/out.txt"), first}, 2},  // output not created
        {{"-o", "/dev/full", first}, 2},                         // output not written
        {{"--format", "comma", "-o", "/dev/full", first}, 2},
        {{"--bogus", first}, 2},  // usage error
        {{"--files-from", empty}, 2},
        {{"-o", folder.root().string(), first}, 2},
    };
    for (const Case& c : cases) {
        const auto result = RunProgram(kProgram, c.args);
        EXPECT_EQ(result.exitCode, c.status) << ::testing::PrintToString(c.args) << "\n"
                                             << result.err;
        // Standard error stays empty exactly when the status is 0 or 1, so every status-2 case
        // must also explain itself there.
        EXPECT_EQ(result.err.empty(), c.status != 2) << ::testing::PrintToString(c.args);
    }
}

// A folder given as an input that cannot be listed, or one found below it,
// is named on standard error; the other inputs still give their addresses.
TEST_F(CorvinaExtract, UnreadableFoldersAreReported) {
    // The locked folder cannot be listed at all, while in tree only the sealed subfolder is closed
    // and its sibling open stays readable.
    const std::string locked = folder.Path("locked");
    folder.Write("locked/hidden.eml", "hidden@example.com");
    folder.Write("tree/top.eml", "top@example.org");
    folder.Write("tree/sealed/deep.eml", "deep@example.org");
    folder.Write("tree/open/below.eml", "below@example.org");
    ::chmod(locked.c_str(), 0);
    ::chmod(folder.Path("tree/sealed").c_str(), 0);

    ProgramOptions unprivileged;
    unprivileged.asUnprivileged = true;  // root lists everything
    struct Case {
        std::vector<std::string> args;
        std::string out, err;
    };
    // Trace of the last case: top.eml at the first level, then open/below.eml, while the sealed
    // folder is named with its reason and its deep.eml is lost.
    const std::vector<Case> cases = {
        {{locked}, "", "corvina-extract: " + locked + ": Permission denied\n"},
        {{first, locked + "/"},
         "Bob@Example.com\nann@example.org\n",
         "corvina-extract: " + locked + ": Permission denied\n"},
        {{folder.Path("tree")},
         "top@example.org\nbelow@example.org\n",
         "corvina-extract: " + folder.Path("tree/sealed") + ": Permission denied\n"},
    };
    for (const Case& c : cases) {
        const auto result = RunProgram(kProgram, c.args, unprivileged);
        if (result.exitCode == testing::kCannotDropPrivileges)
            GTEST_SKIP() << "cannot run as user 65534";
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.out, c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(result.err, c.err);
    }
}

// Folders nested so deep that their paths pass the platform's limit can be
// made and removed only relative to an open parent, as here.
class DeepFolders {
  public:
    // Under `top` (made here): `levels` folders, each named `name` inside the
    // one before; the file `fileName` with `content` in the deepest.
    DeepFolders(const std::string& top, const std::string& name, int levels,
                const std::string& fileName, const std::string& content)
        : top_(top) {
        // Only top is made by path; every deeper level is made and opened relative to the
        // descriptor of its parent, so no full path is ever handed to the system.
        if (::mkdir(top.c_str(), 0755) != 0) throw std::runtime_error("mkdir " + top);
        int parent = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
        for (int level = 0; level < levels; ++level) {
            if (::mkdirat(parent, name.c_str(), 0755) != 0) throw std::runtime_error("mkdirat");
            // The child is opened before the parent is closed, since the child is found relative
            // to the parent's descriptor.
            const int child = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY);
            ::close(parent);
            parent = child;
        }
        const int file = ::openat(parent, fileName.c_str(), O_WRONLY | O_CREAT, 0644);
        const bool written =
            ::write(file, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        ::close(file);
        ::close(parent);
        // Both descriptors are closed before the failure is thrown.
        if (!written) throw std::runtime_error("write");
    }
    // Removes the tree through descriptors in the same way, then the top folder by its short path.
    ~DeepFolders() {
        const int top = ::open(top_.c_str(), O_RDONLY | O_DIRECTORY);
        RemoveEntries(top);
        ::rmdir(top_.c_str());
    }
    // Copying is disabled because the destructor removes the tree; two owners would remove it
    // twice.
    DeepFolders(const DeepFolders&) = delete;
    DeepFolders& operator=(const DeepFolders&) = delete;

  private:
    // Removes everything inside the open folder, and closes it.
    static void RemoveEntries(int folder) {
        // fdopendir takes over the descriptor, so closedir at the end closes it and the caller
        // must not.
        DIR* listing = ::fdopendir(folder);
        if (!listing) return;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // O_DIRECTORY makes the open fail for anything that is not a folder, and O_NOFOLLOW
            // stops a link from being followed, so those are unlinked as plain entries instead.
            const int child = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0) {
                // A folder must be emptied before AT_REMOVEDIR can remove it.
                RemoveEntries(child);
                ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
            } else {
                ::unlinkat(folder, name.c_str(), 0);
            }
        }
        ::closedir(listing);
    }
    std::string top_;
};

// A folder below an input whose path is too long to open is passed over, as
// in the window, but named with the reason: its files are not silently lost.
TEST_F(CorvinaExtract, FoldersTooDeepToOpenAreReported) {
    const std::string top = folder.Path("deep");
    const std::string name(200, 'd');
    // Enough levels that the deepest path passes PATH_MAX: where it is 4096, 4096 / 201 = 20, plus
    // 2 gives 22 levels of 201 characters each.
    const int levels = PATH_MAX / static_cast<int>(name.size() + 1) + 2;
    const DeepFolders deep(top, name, levels, "lost.eml", "lost@example.com\n");
    // near.eml sits one level down, well within the limit, so its address must still be found.
    folder.Write("deep/" + name + "/near.eml", "near@example.com\n");
    // The scan's folder paths end with a separator; the first of them that
    // reaches the limit is the one passed over.
    std::string passedOver = top;
    while ((passedOver + "/").size() < PATH_MAX) passedOver += "/" + name;

    const auto result = RunProgram(kProgram, {top});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "near@example.com\n");
    EXPECT_EQ(result.err,
              "corvina-extract: " + passedOver + ": " + std::strerror(ENAMETOOLONG) + "\n");
}

// A folder given as the list of files is a fatal error with EISDIR's text.
TEST_F(CorvinaExtract, AFolderIsNoListOfFiles) {
    const std::string list = folder.Path("lists");
    std::filesystem::create_directory(list);
    for (const auto& args : std::vector<std::vector<std::string>>{{"--files-from", list},
                                                                  {first, "--files-from=" + list},
                                                                  {"--files-from", list, second}}) {
        const auto result = RunProgram(kProgram, args);
        EXPECT_EQ(result.exitCode, 2) << ::testing::PrintToString(args);
        // Nothing is written even when an input precedes the list, so the list is read before any
        // input is scanned.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.rfind("corvina-extract: cannot read the list of files '" + list +
                                       "': " + std::strerror(EISDIR) + "\n",
                                   0),
                  0u)
            << result.err;
    }
}

}  // namespace
}  // namespace corvina

namespace corvina {
namespace {

// Messages of an mbox, several MiB of them, so that the file is cut into
// parts read side by side.
std::string LargeMailbox() {
    std::string mbox;
    // Appends messages until the text reaches 2.5 MiB, (5 << 20) / 2 = 2621440 bytes.
    for (int i = 0; mbox.size() < (std::size_t{5} << 20) / 2; ++i) {
        const std::string n = std::to_string(i);
        // The moduli make addresses repeat across messages (500 senders, 77 recipients, 13 copies,
        // 1000 reply addresses), so deduplication across the parts is exercised.
        mbox += "From sender" + std::to_string(i % 500) + "@example.com Mon Jan 1 00:00:00 2024\n";
        // The To field is folded onto a second line that starts with a space.
        mbox += "Message-ID: <" + n + ".id@mail.example.com>\nTo: to" + std::to_string(i % 77) +
                "@example.org,\n cc" + std::to_string(i % 13) + "@example.net\n\n";
        // The padding of 0 to 299 x's varies the message lengths, so part boundaries land at
        // different places within messages.
        mbox += "Body text " + std::string(static_cast<std::size_t>(i % 300), 'x') + " reply" +
                std::to_string(i % 1000) + "@example.com logo@2x.png.\n";
    }
    return mbox;
}

// Each run is made with one thread as the reference, then with two and eight, and must match it in
// status, output and error text.
TEST_F(CorvinaExtract, EveryNumberOfThreadsGivesTheSameOutput) {
    const std::string mbox = folder.Write("big.mbox", LargeMailbox());
    const std::string missing = folder.Path("missing.eml");
    const std::string fifo = folder.Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string empty = folder.Write("empty.eml", "");
    const std::string nested = folder.Write("tree/inner/deep.eml", "deep@example.com To: x@y.zz");
    ProgramOptions fromStandardInput;
    fromStandardInput.input = "piped@example.com ann@EXAMPLE.org\n";
    // Mail that hides addresses from the raw scan, for the decoding runs: the
    // fixtures, and a message with a base64 body behind the large mailbox.
    for (const testing::EncodedMail& mail : testing::EncodedMails())
        folder.Write("encoded/" + mail.name + ".eml", mail.bytes);
    const std::string encodedMbox = folder.Write(
        "encoded.mbox", LargeMailbox() +
                            "From hidden Mon Jan 1 00:00:00 2024\nContent-Transfer-Encoding: "
                            "base64\n\naGlkZGVuQGV4YW1wbGUuY29t\n");
    // The inputs mix a missing file, a FIFO, standard input, an empty file, folders and the large
    // mailboxes, so every reference run ends with status 2.
    const std::vector<std::string> inputs = {missing,
                                             first,
                                             mbox,
                                             fifo,
                                             "-",
                                             empty,
                                             second,
                                             folder.Path("tree"),
                                             folder.Path("encoded"),
                                             encodedMbox};
    // Formats, --clean, --stats and --decode are each crossed with the thread counts.
    const std::vector<std::vector<std::string>> runs = {
        {},          {"--format=csv"}, {"--clean", "--format=jsonl"}, {"--format=spaced"},
        {"--stats"}, {"--decode"},     {"--decode", "--format=csv"}};
    for (const std::vector<std::string>& options : runs) {
        std::vector<std::string> args = options;
        args.insert(args.end(), inputs.begin(), inputs.end());
        std::vector<std::string> reference = args;
        reference.insert(reference.begin(), "-j1");
        const auto expected = RunProgram(kProgram, reference, fromStandardInput);
        EXPECT_EQ(expected.exitCode, 2);
        // reply999 appears only once 1000 messages exist, which checks the mailbox was scanned to
        // the end.
        ASSERT_NE(expected.out.find("reply999@example.com"), std::string::npos)
            << ::testing::PrintToString(options);
        // Only the runs that list --decode first are decoding runs, so this looks at the first
        // option alone.
        const bool decodes = !options.empty() && options.front() == "--decode";
        EXPECT_EQ(expected.out.find("hidden@example.com") != std::string::npos, decodes)
            << ::testing::PrintToString(options);
        for (const char* threads : {"-j2", "--threads=8"}) {
            std::vector<std::string> parallel = args;
            parallel.insert(parallel.begin(), threads);
            const auto result = RunProgram(kProgram, parallel, fromStandardInput);
            SCOPED_TRACE(::testing::PrintToString(parallel));
            EXPECT_EQ(result.exitCode, expected.exitCode);
            // A mismatch reports only false, without printing both outputs of several MiB.
            EXPECT_TRUE(result.out == expected.out);
            // The summary's time differs from run to run; the rest may not.
            const auto untimed = [](const std::string& err) {
                // The error text is compared up to " distinct addresses"; without that phrase,
                // find gives npos and the whole text is compared.
                return err.substr(0, err.find(" distinct addresses"));
            };
            EXPECT_EQ(untimed(result.err), untimed(expected.err));
        }
    }
}

}  // namespace
}  // namespace corvina
