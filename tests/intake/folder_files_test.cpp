#include "intake/folder_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <stdexcept>

#include "../common/recording_reporter.h"
#include "file_system_double.h"
#include "platform/posix_file_system.h"
#include "special_files.h"
#include "temp_folder.h"

namespace corvina {
namespace {

namespace fs = std::filesystem;
using testing::FileSystemDouble;
using testing::RecordingReporter;
using testing::TempFolder;

// The handler that lists the files: its steps are reported under its name.
const std::string kCallerProcedure = "in Quillon2021/08/31.Form1.PushButton4_Click ";

class FolderFilesTest : public ::testing::Test {
  protected:
    // Maps names relative to the temporary root to absolute paths, keeping the given order. The
    // results are compared as ordered vectors, so the order in which names are written here is
    // part of each expectation.
    std::vector<std::string> Paths(std::initializer_list<std::string> relative) const {
        std::vector<std::string> paths;
        for (const std::string& r : relative) paths.push_back(tmp_.Path(r));
        return paths;
    }

    // A mailbox folder with one file of every kind the listing rules decide on.
    void MakeMailbox() {
        tmp_.Write("a.eml", "x");
        tmp_.Write("B.EML", "x");
        tmp_.Write("notes.txt", "x");
        tmp_.Write("README", "x");
        tmp_.Write("~lock.eml", "x");                  // temporary/lock file
        tmp_.Write(".dot.eml", "x");                   // hidden + archive: 34
        // The expected lists show the hidden .dot.eml left out while the equally hidden but
        // read-only .kept.eml is listed, so read-only is what lets a hidden file through.
        fs::permissions(tmp_.Write(".kept.eml", "x"),  // hidden + archive + read-only: 35
                        fs::perms::owner_read);
        // The FIFO, the socket and the dangling link all match "*.eml" yet appear in no expected
        // list. The link to a real file, link.eml, is listed.
        testing::MakeFifo(tmp_.Path("pipe.eml"));
        testing::MakeSocketFile(tmp_.Path("socket.eml"));
        fs::create_symlink(tmp_.Path("gone.eml"), tmp_.Path("dangling.eml"));
        fs::create_symlink(tmp_.Path("a.eml"), tmp_.Path("link.eml"));
        tmp_.Write("sub/c.eml", "x");
        tmp_.Write("sub/deeper/d.eml", "x");
        // The hidden folder is still walked: its e.eml is in both expected lists.
        tmp_.Write(".hidden/e.eml", "x");
        tmp_.Write("~tilde-folder/f.eml", "x");  // only file names are tested for "~"
    }

    TempFolder tmp_;
    PosixFileSystem native_;
};

// The starting folder's own files come first, in case-insensitive name order (".kept", "a", "B",
// "link"). The pattern also matches "B.EML". Next come the files of the first level of subfolders,
// then those of the deeper level. "~lock.eml" is left out, but a "~" folder is not.
TEST_F(FolderFilesTest, AddAllListsEmlFilesFolderFirstThenLevelByLevel) {
    MakeMailbox();
    EXPECT_EQ(FilesToAdd(native_, tmp_.root().string(), PatternForExtension("eml")),
              Paths({".kept.eml", "a.eml", "B.EML", "link.eml", ".hidden/e.eml", "sub/c.eml",
                     "~tilde-folder/f.eml", "sub/deeper/d.eml"}));
}

// The pattern for every file adds notes.txt and README, sorted in among the .eml names by the same
// case-insensitive order.
TEST_F(FolderFilesTest, DroppedFolderListsFilesOfEveryType) {
    MakeMailbox();
    EXPECT_EQ(FilesToAdd(native_, tmp_.root().string(), kEveryFilePattern),
              Paths({".kept.eml", "a.eml", "B.EML", "link.eml", "notes.txt", "README",
                     ".hidden/e.eml", "sub/c.eml", "~tilde-folder/f.eml", "sub/deeper/d.eml"}));
}

// Whether the start has one or two trailing slashes or a doubled leading slash, the paths come out
// exactly as Paths builds them, with single separators.
TEST_F(FolderFilesTest, StartingFolderWrittenWithSeparatorsGivesTidyPaths) {
    tmp_.Write("a.eml", "x");
    tmp_.Write("sub/c.eml", "x");
    const auto expected = Paths({"a.eml", "sub/c.eml"});
    for (const std::string& start :
         {tmp_.root().string() + "/", tmp_.root().string() + "//", "/" + tmp_.root().string()}) {
        EXPECT_EQ(FilesToAdd(native_, start, "*.eml"), expected) << start;
    }
}

TEST_F(FolderFilesTest, RootGivesPathsWithOneSeparator) {
    tmp_.Write("a.eml", "x");
    tmp_.Write("sub/c.eml", "x");
    FileSystemDouble files(native_);
    files.root = tmp_.root().string();
    EXPECT_EQ(FilesToAdd(files, "/", "*.eml"), (std::vector<std::string>{"/a.eml", "/sub/c.eml"}));
}

// sub/back leads up to the root and sub/again leads to sub itself. Each file must still appear
// once, and the scan must end.
TEST_F(FolderFilesTest, LinkLoopEndsAndFilesAreListedOnce) {
    tmp_.Write("a.eml", "x");
    tmp_.Write("sub/c.eml", "x");
    fs::create_directory_symlink(tmp_.root(), tmp_.Path("sub/back"));
    fs::create_directory_symlink(tmp_.Path("sub"), tmp_.Path("sub/again"));
    int yields = 0;
    // ScanHooks is built from a yield callback, a reporter and a caller trap. The yield throws
    // after 10000 calls, so a scan that never ends fails the test instead of hanging it.
    const ScanHooks watchdog{[&yields] {
                                 if (++yields > 10000)
                                     throw std::runtime_error("the scan does not end");
                             },
                             {}};
    EXPECT_EQ(FilesToAdd(native_, tmp_.root().string(), "*.*", watchdog),
              Paths({"a.eml", "sub/c.eml"}));
}

TEST_F(FolderFilesTest, FilesOfAFolderThatDeniesListingAreLeftOut) {
    tmp_.Write("a.eml", "x");
    tmp_.Write("locked/b.eml", "x");
    tmp_.Write("open/c.eml", "x");
    FileSystemDouble files(native_);
    files.denied = {tmp_.Path("locked")};
    RecordingReporter reporter;
    // The caller's trap. Even with it, a denied folder is dropped without any report.
    StepTrap caller(reporter, kCallerProcedure);
    const ScanHooks hooks{{}, &reporter, &caller};
    // A reference, so it sees the failures recorded by the call below.
    const auto& reports = reporter.failures;
    EXPECT_EQ(FilesToAdd(files, tmp_.root().string(), "*.eml", hooks),
              Paths({"a.eml", "open/c.eml"}));
    EXPECT_TRUE(reports.empty());
}

// A folder that lists its subfolders but then fails to list its files: the
// caller hears of it under its own procedure path and the other folders go on.
TEST_F(FolderFilesTest, FolderWhoseFilesCannotBeListedIsReportedToTheCaller) {
    tmp_.Write("a.eml", "x");
    tmp_.Write("sub/b.eml", "x");
    tmp_.Write("sub/deeper/c.eml", "x");
    // Only FindFiles fails, and only for one folder. SubFolders still works there, which is why
    // sub/deeper/c.eml is still reached below the broken folder.
    struct FilesFail : FileSystemDouble {
        using FileSystemDouble::FileSystemDouble;
        std::string broken;
        std::vector<std::string> FindFiles(const std::string& folder,
                                           std::string_view pattern) const override {
            if (folder == broken) {
                throw FileSystemError(FileSystemError::Kind::kOther, folder, "Input/output error");
            }
            return FileSystemDouble::FindFiles(folder, pattern);
        }
    } files(native_);
    // The comparison is by exact text, so the trailing "/" makes this failure fire only if
    // FindFiles receives the folder in its entry form, ending with a separator.
    files.broken = tmp_.Path("sub") + "/";
    RecordingReporter reporter;
    StepTrap caller(reporter, kCallerProcedure);
    const ScanHooks hooks{{}, &reporter, &caller};
    const auto& reports = reporter.failures;
    EXPECT_EQ(FilesToAdd(files, tmp_.root().string(), "*.eml", hooks),
              Paths({"a.eml", "sub/deeper/c.eml"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].procedure, kCallerProcedure);
    EXPECT_EQ(reports[0].step, kListNamesStep);
    EXPECT_NE(reports[0].description.find("Input/output error"), std::string::npos);
}

// A file that goes between its folder's listing and the reading of its
// attributes is left out and reported as the caller's step.
TEST_F(FolderFilesTest, FileWhoseAttributesCannotBeReadIsLeftOutAndReported) {
    tmp_.Write("a.eml", "x");
    tmp_.Write("b.eml", "x");
    // Reports no attributes for one listed file, as if it were removed after its folder was
    // listed.
    struct Vanishing : FileSystemDouble {
        using FileSystemDouble::FileSystemDouble;
        std::string gone;
        std::optional<std::uint32_t> Attributes(const std::string& path) const override {
            if (path == gone) return std::nullopt;
            return FileSystemDouble::Attributes(path);
        }
    } files(native_);
    files.gone = tmp_.Path("a.eml");
    RecordingReporter reporter;
    StepTrap caller(reporter, kCallerProcedure);
    EXPECT_EQ(FilesToAdd(files, tmp_.root().string(), "*.eml", ScanHooks{{}, &reporter, &caller}),
              Paths({"b.eml"}));
    ASSERT_EQ(reporter.failures.size(), 1u);
    EXPECT_EQ(reporter.failures[0].procedure, kCallerProcedure);
    EXPECT_EQ(reporter.failures[0].step, kTestFileStep);
    // The description is the file's path followed by ": the file has gone".
    EXPECT_EQ(reporter.failures[0].description, files.gone + ": the file has gone");
}

// A caller without a trap of its own (a drop) hears only of the scan's own
// failures; a folder whose files cannot be listed is passed over in silence.
TEST_F(FolderFilesTest, CallerWithoutATrapHearsOnlyOfTheScansFailures) {
    tmp_.Write("a.eml", "x");
    tmp_.Write("sub/b.eml", "x");
    FileSystemDouble files(native_);
    // Both SubFolders and FindFiles throw the non-denial error for sub, so its file is lost.
    files.failing = {tmp_.Path("sub")};  // neither its subfolders nor its files list
    RecordingReporter reporter;
    const ScanHooks hooks{{}, &reporter};
    EXPECT_EQ(FilesToAdd(files, tmp_.root().string(), "*.eml", hooks), Paths({"a.eml"}));
    ASSERT_EQ(reporter.failures.size(), 1u);
    // Without a caller trap, only the failed subfolder listing is reported, under the scan's own
    // procedure.
    EXPECT_EQ(reporter.failures[0].procedure, kScanProcedure);
    EXPECT_EQ(reporter.failures[0].step, kListSubfoldersStep);

    // With the caller's trap, the same folder is reported once more, as the caller's step.
    RecordingReporter both;
    StepTrap caller(both, kCallerProcedure);
    EXPECT_EQ(FilesToAdd(files, tmp_.root().string(), "*.eml", ScanHooks{{}, &both, &caller}),
              Paths({"a.eml"}));
    // The scan's own report comes first and the caller's second, so index 1 is the caller's.
    ASSERT_EQ(both.failures.size(), 2u);
    EXPECT_EQ(both.failures[1].procedure, kCallerProcedure);
    EXPECT_EQ(both.failures[1].step, kListNamesStep);
}

TEST_F(FolderFilesTest, NamesWithControlCharactersAreSkippedWithTheirFolders) {
    // The literal is split so that the hex escape stops at \x02 instead of also taking the 'f'
    // that follows. The folder with the control character is skipped with everything below it.
    tmp_.Write(
        "bad\x02"
        "folder/a.eml",
        "x");
    tmp_.Write("good/b.eml", "x");
    EXPECT_EQ(FilesToAdd(native_, tmp_.root().string(), "*.eml"), Paths({"good/b.eml"}));
}

TEST_F(FolderFilesTest, StartingPathThatIsNoFolderGivesNothing) {
    tmp_.Write("a.eml", "x");
    RecordingReporter reporter;
    StepTrap caller(reporter, kCallerProcedure);
    const ScanHooks hooks{{}, &reporter, &caller};
    const auto& reports = reporter.failures;
    // An empty start gives nothing and is not reported. A file or a missing path gives nothing
    // too, but each is reported as a listing step.
    EXPECT_TRUE(FilesToAdd(native_, "", "*.*", hooks).empty());
    EXPECT_TRUE(reports.empty());
    // A file or a vanished folder cannot be listed: the caller hears of it.
    EXPECT_TRUE(FilesToAdd(native_, tmp_.Path("a.eml"), "*.*", hooks).empty());
    EXPECT_TRUE(FilesToAdd(native_, tmp_.Path("missing"), "*.*", hooks).empty());
    ASSERT_EQ(reports.size(), 2u);
    // The second report is the one for the missing folder, and its description holds that folder's
    // path.
    EXPECT_EQ(reports[1].step, kListNamesStep);
    EXPECT_NE(reports[1].description.find(tmp_.Path("missing")), std::string::npos);
}

TEST_F(FolderFilesTest, OnlyVisibleFoldersAndRootsAreWalkedWhenDropped) {
    fs::create_directories(tmp_.Path("plain"));
    fs::create_directories(tmp_.Path(".hidden"));
    tmp_.Write("file.eml", "x");
    fs::create_directory_symlink(tmp_.Path("plain"), tmp_.Path("link"));
    const struct {
        std::string path;
        bool folder;
    } cases[] = {
        {tmp_.Path("plain"), true},
        {tmp_.Path("plain") + "/", true},
        {tmp_.Path("link"), true},
        {tmp_.Path(".hidden"), false},
        {tmp_.Path("file.eml"), false},
        {tmp_.Path("missing"), false},
        {"/", true},
    };
    // Folders, a folder with a trailing slash, a link to a folder, and "/" are walked. The hidden
    // folder, a file and a missing path are not.
    for (const auto& c : cases) EXPECT_EQ(IsDroppedFolder(native_, c.path), c.folder) << c.path;

    FileSystemDouble files(native_);
    files.attributes[tmp_.Path("plain")] = 22;
    EXPECT_FALSE(IsDroppedFolder(files, tmp_.Path("plain")));
    files.root = tmp_.root().string();
    files.attributes["/"] = 22;
    EXPECT_TRUE(IsDroppedFolder(files, "/"));
}

}  // namespace
}  // namespace corvina
