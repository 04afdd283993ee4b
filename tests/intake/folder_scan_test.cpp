#include "intake/folder_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>

#include "../common/recording_reporter.h"
#include "file_system_double.h"
#include "intake/folder_files.h"
#include "platform/posix_file_system.h"
#include "temp_folder.h"

namespace corvina {
namespace {

namespace fs = std::filesystem;
using testing::FileSystemDouble;
using testing::RecordingReporter;
using testing::TempFolder;

// Turns a scan that never ends into a failure instead of a hang.
ScanHooks Watchdog() {
    // The counter is held by a shared_ptr so that it lives on inside the returned callback after
    // Watchdog returns. A local int captured by reference would dangle.
    auto yields = std::make_shared<int>(0);
    return {[yields] {
                if (++*yields > 10000) throw std::runtime_error("the scan does not end");
            },
            {}};
}

// Counts the queries made through it: attribute reads apart, since they are
// the ones a scan repeats when it tests a folder more than once.
class CountingFileSystem : public FileSystem {
  public:
    explicit CountingFileSystem(const FileSystem& inner) : inner_(inner) {}

    // Mutable because every query override is const. Tests reset these counters between scans.
    mutable int attributeReads = 0;
    mutable int otherQueries = 0;

    // Attribute reads are counted apart from all other queries.
    std::optional<std::uint32_t> Attributes(const std::string& path) const override {
        ++attributeReads;
        return inner_.Attributes(path);
    }
    bool CanOpenFile(const std::string& path) const override {
        ++otherQueries;
        return inner_.CanOpenFile(path);
    }
    std::vector<std::string> FindFiles(const std::string& folder,
                                       std::string_view pattern) const override {
        ++otherQueries;
        return inner_.FindFiles(folder, pattern);
    }
    std::vector<std::string> SubFolders(const std::string& folder) const override {
        ++otherQueries;
        return inner_.SubFolders(folder);
    }
    bool IsRootFolder(const std::string& path) const override {
        ++otherQueries;
        return inner_.IsRootFolder(path);
    }
    std::optional<FileIdentity> Identity(const std::string& path) const override {
        ++otherQueries;
        return inner_.Identity(path);
    }
    // These three calls are passed through without being counted.
    std::size_t MaxPathLength() const override { return inner_.MaxPathLength(); }
    std::size_t PathLength(std::string_view path) const override { return inner_.PathLength(path); }
    char Separator() const override { return inner_.Separator(); }

  private:
    const FileSystem& inner_;
};

// Lists each folder once; listing it again is denied, as when its permissions
// are taken away while the scan runs.
class ListsEachFolderOnce : public FileSystemDouble {
  public:
    using FileSystemDouble::FileSystemDouble;

    std::vector<std::string> SubFolders(const std::string& folder) const override {
        // insert reports false for a folder already seen, so the second listing of the same text
        // throws a denial.
        if (!listed_.insert(folder).second) {
            throw FileSystemError(FileSystemError::Kind::kAccessDenied, folder,
                                  "Permission denied");
        }
        return FileSystemDouble::SubFolders(folder);
    }

  private:
    mutable std::set<std::string> listed_;
};

class FolderScanTest : public ::testing::Test {
  protected:
    // Folder-list entries for paths relative to the temporary root ("" is the root).
    FolderList Entries(std::initializer_list<std::string> relative) const {
        FolderList entries;
        for (const std::string& r : relative) {
            entries.push_back(tmp_.root().string() + "/" + (r.empty() ? "" : r + "/"));
        }
        return entries;
    }
    void Folders(std::initializer_list<std::string> relative) const {
        for (const std::string& r : relative) fs::create_directories(tmp_.Path(r));
    }
    // Starts from the root entry alone. With descend false, only the root's direct subfolders are
    // added.
    FolderList Scan(const FileSystem& files, bool descend = true,
                    const ScanHooks& hooks = {}) const {
        FolderList list = Entries({""});
        GetSubDirectories2016(files, list, descend, hooks);
        return list;
    }

    TempFolder tmp_;
    PosixFileSystem native_;
};

TEST_F(FolderScanTest, ListsFoldersLevelByLevel) {
    Folders({"b/b1/b11", "A/a1/a11", "A/a2", "c"});
    tmp_.Write("A/a1/file.eml", "x");  // files do not appear in the folder list

    // All folders one level down come first, then those two levels down, then three. A file is
    // never added.
    EXPECT_EQ(Scan(native_),
              Entries({"", "A", "b", "c", "A/a1", "A/a2", "b/b1", "A/a1/a11", "b/b1/b11"}));
    EXPECT_EQ(Scan(native_, false), Entries({"", "A", "b", "c"}));
}

// A folder with only files leaves the list exactly as it was.
TEST_F(FolderScanTest, FolderWithoutSubfoldersLeavesListUnchanged) {
    tmp_.Write("only.eml", "x");
    EXPECT_EQ(Scan(native_), Entries({""}));
}

TEST_F(FolderScanTest, EntriesThatAreNotFoldersArePassedOverAndKept) {
    Folders({"real/sub"});
    tmp_.Write("file.eml", "x");
    // A missing folder and a file written as a folder entry are neither removed nor entered. Only
    // real/sub is appended, at the end.
    FolderList list = Entries({"missing", "real"});
    list.insert(list.begin() + 1, tmp_.Path("file.eml") + "/");
    const FolderList before = list;
    GetSubDirectories2016(native_, list, true);
    FolderList expected = before;
    expected.push_back(tmp_.Path("real/sub") + "/");
    EXPECT_EQ(list, expected);
}

TEST_F(FolderScanTest, HiddenFoldersAreEntered) {
    Folders({".config/.deeper", "visible"});
    // Unlike a dropped hidden folder, a hidden folder found by the scan is entered, and so is any
    // hidden folder below it.
    EXPECT_EQ(Scan(native_), Entries({"", ".config", "visible", ".config/.deeper"}));
}

TEST_F(FolderScanTest, UnsafeNamesAndEverythingBelowThemAreSkipped) {
    // Each of these names except "caf\xc3\xa9" is one that HasUnsafeNameChars flags, so that
    // folder and its "below" are skipped. The kept folder's own "below" is listed.
    Folders({"ctrl\x01name/below", "del\x7f", "c1\xc2\x85", "latin1\xe9", "what?",
             "caf\xc3\xa9/below", "tab\tname"});
    EXPECT_EQ(Scan(native_), Entries({"", "caf\xc3\xa9", "caf\xc3\xa9/below"}));
}

TEST(HasUnsafeNameChars, ControlCharactersQuestionMarksAndBadEncoding) {
    const struct {
        std::string name;
        bool unsafe;
    } cases[] = {
        {"", false},
        {"plain name.eml", false},
        {"caf\xc3\xa9", false},       // U+00E9
        {"\xe2\x82\xac", false},      // U+20AC, the euro sign
        {"\xf0\x9f\x93\xa7", false},  // U+1F4E7
        {"\xc2\xa0", false},          // U+00A0, just past the C1 range
        {"a\x1f", true},
        {std::string("a\0b", 3), true},
        {"\x7f", true},
        {"\xc2\x80", true},  // U+0080
        {"\xc2\x9f", true},  // U+009F
        {"why?", true},
        {"\xe9t\xe9", true},         // Latin-1, not UTF-8
        {"\xc0\xaf", true},          // overlong "/"
        {"\xed\xa0\x80", true},      // a surrogate
        {"\xf4\x90\x80\x80", true},  // beyond U+10FFFF
        {"\xe2\x82", true},          // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(HasUnsafeNameChars(c.name), c.unsafe) << c.name;
}

// Links that lead back up the tree would otherwise be entered at every level
// until the path limit.
TEST_F(FolderScanTest, FolderReachedAgainThroughALinkIsNotEnteredAgain) {
    // Four links lead back to folders already in the tree: up to the root, to a parent, sideways,
    // and to itself. None of them adds an entry; only the real folders are listed.
    Folders({"a/deep", "b"});
    fs::create_directory_symlink(tmp_.root(), tmp_.Path("a/up"));
    fs::create_directory_symlink(tmp_.Path("a"), tmp_.Path("a/deep/parent"));
    fs::create_directory_symlink(tmp_.Path("a"), tmp_.Path("b/sideways"));
    fs::create_directory_symlink(tmp_.Path("b"), tmp_.Path("b/self"));

    EXPECT_EQ(Scan(native_, true, Watchdog()), Entries({"", "a", "b", "a/deep"}));
}

TEST_F(FolderScanTest, LinkToAFolderOutsideIsEnteredOnce) {
    TempFolder outside;
    fs::create_directories(outside.Path("inner"));
    Folders({"x", "y"});
    fs::create_directory_symlink(outside.root(), tmp_.Path("x/out"));
    // Both links lead to the same outside folder. It is entered through x/out, the first one met,
    // with inner listed a level later. y/out-again adds nothing.
    fs::create_directory_symlink(outside.root(), tmp_.Path("y/out-again"));
    EXPECT_EQ(Scan(native_, true, Watchdog()), Entries({"", "x", "y", "x/out", "x/out/inner"}));
}

TEST_F(FolderScanTest, HiddenSystemFoldersAreNotEnteredUnlessRoot) {
    Folders({"sys/below", "plain/below", "archived/below", "junction/below"});
    FileSystemDouble files(native_);
    // Folders with attribute values 22 and 1046 are not entered, nor listed, nor is anything below
    // them. 54 passes.
    files.attributes[tmp_.Path("sys")] = 22;
    files.attributes[tmp_.Path("junction")] = 1046;
    files.attributes[tmp_.Path("archived")] = 54;  // hidden system with archive passes
    EXPECT_EQ(Scan(files), Entries({"", "archived", "plain", "archived/below", "plain/below"}));

    // A starting folder that fails the gate stays in the list but is not entered...
    files.attributes[tmp_.root().string()] = 22;
    EXPECT_EQ(Scan(files), Entries({""}));
    // ...unless it is the root, which passes whatever it reports.
    FileSystemDouble rooted(native_);
    rooted.root = tmp_.root().string();
    // Only "/" and "/sys" get attributes in this double. So junction and archived are listed here,
    // while sys stays out even below a root that passes.
    rooted.attributes["/"] = 22;
    rooted.attributes["/sys"] = 22;
    FolderList fromRoot{"/"};
    GetSubDirectories2016(rooted, fromRoot, false);
    EXPECT_EQ(fromRoot, (FolderList{"/", "/archived/", "/junction/", "/plain/"}));
}

TEST_F(FolderScanTest, LinkIntoAKernelFileSystemIsNotEntered) {
    // The test runs only where /proc reports the same value 22 that keeps a folder out. The link
    // to it is then neither listed nor entered.
    if (!native_.Attributes("/proc") || *native_.Attributes("/proc") != 22) {
        GTEST_SKIP() << "no proc file system here";
    }
    Folders({"mail"});
    fs::create_directory_symlink("/proc", tmp_.Path("proc-link"));
    EXPECT_EQ(Scan(native_), Entries({"", "mail"}));
}

TEST_F(FolderScanTest, FoldersThatDenyListingAreRemovedAndSiblingsGoOn) {
    Folders({"a/a1", "b/b1", "c/c1", "d"});
    FileSystemDouble files(native_);
    files.denied = {tmp_.Path("a"), tmp_.Path("c")};
    RecordingReporter reporter;
    const ScanHooks hooks{{}, &reporter};
    const auto& reports = reporter.failures;
    // Denied folders leave the list together with everything below them, without any report, while
    // the scan goes on with their siblings.
    EXPECT_EQ(Scan(files, true, hooks), Entries({"", "b", "d", "b/b1"}));
    EXPECT_TRUE(reports.empty());

    // The starting folder itself.
    files.denied = {tmp_.root().string()};
    // A denied starting folder is removed too, leaving the list empty.
    EXPECT_EQ(Scan(files, true, hooks), FolderList{});
    EXPECT_TRUE(reports.empty());
}

TEST_F(FolderScanTest, OtherListingFailuresAreReportedAndTheFolderStays) {
    Folders({"a/a1", "b/b1"});
    FileSystemDouble files(native_);
    files.failing = {tmp_.Path("a")};
    RecordingReporter reporter;
    const ScanHooks hooks{{}, &reporter};
    const auto& reports = reporter.failures;
    // A folder whose listing fails with another error stays in the list but is not entered, and
    // one report is made.
    EXPECT_EQ(Scan(files, true, hooks), Entries({"", "a", "b", "b/b1"}));
    ASSERT_EQ(reports.size(), 1u);
    // The report carries the scan's procedure text, the step number 118 and, in its description,
    // the folder's path.
    EXPECT_EQ(reports[0].procedure, "in Vantrel2021/08/31.AddFolder.GetSubDirectories2016 ");
    EXPECT_EQ(reports[0].step, 118);
    EXPECT_NE(reports[0].description.find(tmp_.Path("a")), std::string::npos);
}

TEST_F(FolderScanTest, RootJoinsDoNotDoubleTheSeparator) {
    Folders({"etc/ssl", "home"});
    FileSystemDouble files(native_);
    files.root = tmp_.root().string();
    // FolderEntry turns "/" into the single entry "/". Joins below it give "/etc/", not "//etc/".
    FolderList list{FolderEntry(files, "/")};
    GetSubDirectories2016(files, list, true);
    EXPECT_EQ(list, (FolderList{"/", "/etc/", "/home/", "/etc/ssl/"}));

    EXPECT_EQ(FolderEntry(files, "/srv"), "/srv/");
    EXPECT_EQ(FolderEntry(files, "/srv/"), "/srv/");
    // A trailing separator is added once and never doubled. An empty path stays empty.
    EXPECT_EQ(FolderEntry(files, ""), "");
}

TEST_F(FolderScanTest, LevelOrderHoldsAcrossGatesRemovalsAndUnevenDepths) {
    Folders({"A/a1/x/y", "A/a1/j/k", "b/sys/hidden", "b/ok/deny/z", "c/c1/fail/w", "d/d1", "e"});
    FileSystemDouble files(native_);
    // j is three levels down and is kept out with k. b/ok passes, but its denied child is removed.
    // c/c1/fail stays and is reported. d is denied, so d/d1 never appears.
    files.attributes[tmp_.Path("A/a1/j")] = 1046;  // three levels down
    files.attributes[tmp_.Path("b/sys")] = 22;
    files.attributes[tmp_.Path("b/ok")] = 54;
    files.denied = {tmp_.Path("d"), tmp_.Path("b/ok/deny")};
    files.failing = {tmp_.Path("c/c1/fail")};
    RecordingReporter reporter;
    const ScanHooks hooks{{}, &reporter};
    const auto& reports = reporter.failures;

    EXPECT_EQ(Scan(files, true, hooks), Entries({"", "A", "b", "c", "e", "A/a1", "b/ok", "c/c1",
                                                 "A/a1/x", "c/c1/fail", "A/a1/x/y"}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].step, 118);
    EXPECT_NE(reports[0].description.find(tmp_.Path("c/c1/fail")), std::string::npos);
}

// The entry removed is the first one with the denied folder's text, which need
// not be the one being listed.
TEST_F(FolderScanTest, DenialRemovesTheFirstEntryWithTheSameText) {
    Folders({"A/a1", "B/b1"});
    ListsEachFolderOnce files(native_);
    // The list holds "A", "B", "A". The first A adds A/a1 and B adds B/b1. Listing the second A is
    // denied, which removes the entry at index 0, leaving "B", "A", "A/a1", "B/b1".
    FolderList list = Entries({"A", "B", "A"});
    GetSubDirectories2016(files, list, true);
    EXPECT_EQ(list, Entries({"B", "A", "A/a1", "B/b1"}));
}

// Each folder of a deep chain is tested a fixed number of times, however many
// folders lie above it.
TEST_F(FolderScanTest, DeepChainCostsTheSameQueriesPerFolder) {
    constexpr int kDepth = 300;
    // Builds 300 nested "d" folders and their expected entries, one per level, after the root.
    std::string relative = "d";
    FolderList expected = Entries({""});
    for (int level = 1; level <= kDepth; ++level) {
        expected.push_back(tmp_.Path(relative) + "/");
        if (level < kDepth) relative += "/d";
    }
    fs::create_directories(tmp_.Path(relative));
    tmp_.Write(relative + "/bottom.eml", "x");
    const int folders = kDepth + 1;

    CountingFileSystem files(native_);
    int yields = 0;
    const ScanHooks hooks{[&] { ++yields; }, {}};
    EXPECT_EQ(Scan(files, true, hooks), expected);
    // The bounds are per folder, so they do not grow with depth. A scan that retested every folder
    // above the current one would exceed them at this depth.
    EXPECT_LE(files.attributeReads, 6 * folders);
    EXPECT_LE(files.otherQueries, 6 * folders);
    // At least one yield for each folder keeps the window responsive.
    EXPECT_GE(yields, kDepth);
    // Yields are at most 4 per folder, while line by line the watchdog-free hooks only count them.
    EXPECT_LE(yields, 4 * folders);

    // Listing the files of every folder adds a fixed number of queries per
    // folder and per file.
    files.attributeReads = files.otherQueries = 0;
    EXPECT_EQ(FilesToAdd(files, tmp_.root().string(), "*.eml"),
              std::vector<std::string>{tmp_.Path(relative + "/bottom.eml")});
    // Listing the files raises the bound to 8 queries per folder, with one file in the whole
    // chain.
    EXPECT_LE(files.attributeReads, 8 * folders);
    EXPECT_LE(files.otherQueries, 8 * folders);
}

// The window's yield runs other commands, including another scan.
TEST_F(FolderScanTest, ScanStartedFromAYieldKeepsItsOwnLists) {
    Folders({"a/a1", "b"});
    TempFolder other;
    fs::create_directories(other.Path("x/y"));
    FolderList nested;
    ScanHooks outer;
    // The first yield starts a scan of another folder with default hooks. Later yields see nested
    // already filled and do nothing, so the scan runs once.
    outer.yield = [&] {
        if (!nested.empty()) return;
        nested = {other.root().string() + "/"};
        GetSubDirectories2016(native_, nested, true);
    };
    EXPECT_EQ(Scan(native_, true, outer), Entries({"", "a", "b", "a/a1"}));
    const std::string o = other.root().string();
    // The outer scan and the nested scan each come out complete and unmixed, so the scan holds no
    // list state shared between calls.
    EXPECT_EQ(nested, (FolderList{o + "/", o + "/x/", o + "/x/y/"}));
}

TEST_F(FolderScanTest, ExceptionFromTheYieldEndsTheScan) {
    Folders({"a"});
    struct Closing {};
    ScanHooks hooks;
    hooks.yield = [] { throw Closing{}; };
    FolderList list = Entries({""});
    // The exception from the yield is not caught by the scan; it leaves GetSubDirectories2016
    // unchanged.
    EXPECT_THROW(GetSubDirectories2016(native_, list, true, hooks), Closing);
}

TEST_F(FolderScanTest, ListFolderFilesKeepsOnlyFilesThatCanBeOpened) {
    Folders({"empty", "many", "sub.eml"});
    for (int i = 0; i < 180; ++i) tmp_.Write("many/m" + std::to_string(1000 + i) + ".eml", "x");
    tmp_.Write("many/other.txt", "x");
    fs::create_symlink(tmp_.Path("gone.eml"), tmp_.Path("many/dangling.eml"));

    // Names are returned without their folder. An empty folder gives none. The root holds only
    // folders, including one named sub.eml, so it gives none either.
    EXPECT_TRUE(ListFolderFiles(native_, tmp_.Path("empty"), "*.eml").empty());
    EXPECT_TRUE(ListFolderFiles(native_, tmp_.root().string(), "*.eml").empty());  // folders only
    const auto names = ListFolderFiles(native_, tmp_.Path("many"), "*.eml");
    // The 180 names come back sorted, and the dangling link and other.txt are left out.
    ASSERT_EQ(names.size(), 180u);
    EXPECT_EQ(names.front(), "m1000.eml");
    EXPECT_EQ(names.back(), "m1179.eml");
    // A folder path with a trailing slash works the same.
    EXPECT_EQ(ListFolderFiles(native_, tmp_.Path("many") + "/", "*.txt"),
              std::vector<std::string>{"other.txt"});
    // A missing folder throws rather than returning an empty list.
    EXPECT_THROW(ListFolderFiles(native_, tmp_.Path("missing"), "*.*"), FileSystemError);
}

TEST_F(FolderScanTest, IsFolderAnswersFalseRatherThanFailing) {
    Folders({"dir"});
    tmp_.Write("file", "x");
    fs::create_directory_symlink(tmp_.Path("dir"), tmp_.Path("link"));
    EXPECT_TRUE(IsFolder(native_, tmp_.Path("dir")));
    // A link to a folder counts as a folder, even when written with a trailing slash.
    EXPECT_TRUE(IsFolder(native_, tmp_.Path("link") + "/"));
    EXPECT_FALSE(IsFolder(native_, tmp_.Path("file")));
    EXPECT_FALSE(IsFolder(native_, tmp_.Path("missing")));
    EXPECT_FALSE(IsFolder(native_, ""));
    // A path longer than the file system's maximum gives false rather than an error.
    EXPECT_FALSE(IsFolder(native_, std::string(native_.MaxPathLength() + 10, 'a')));
}

}  // namespace
}  // namespace corvina
