/*
 * Checks PosixFileSystem against a folder that SetUp fills with one entry of each kind: plain,
 * dot-named and read-only files, folders, links to a folder, to a file and to nothing, a FIFO and
 * a socket. Attributes are checked as Windows attribute numbers. Several tests compare an override
 * with the base FileSystem version reached by a qualified call, so the two must agree entry by
 * entry. Listings come back in NameLess order, and failures throw FileSystemError carrying a kind
 * and the path as given.
 */
#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "special_files.h"
#include "temp_folder.h"

namespace corvina {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// One folder holding one entry of every kind the scan meets.
class PosixFileSystemTest : public ::testing::Test {
  protected:
    // Each test gets a fresh folder. "missing" is never created, which makes "dangling" a link
    // that leads nowhere.
    void SetUp() override {
        tmp_.Write("plain.eml", "a");
        tmp_.Write(".dot.eml", "b");
        // Owner and group may read and nobody may write, so the file is read-only: 32 + 1 = 33
        // below.
        fs::permissions(tmp_.Write("readonly.txt", "c"),
                        fs::perms::owner_read | fs::perms::group_read);
        fs::create_directory(tmp_.Path("folder"));
        fs::create_directory(tmp_.Path(".hidden"));
        fs::create_directory_symlink(tmp_.Path("folder"), tmp_.Path("link-to-folder"));
        fs::create_symlink(tmp_.Path("plain.eml"), tmp_.Path("link-to-file"));
        fs::create_symlink(tmp_.Path("missing"), tmp_.Path("dangling"));
        testing::MakeFifo(tmp_.Path("fifo"));
        testing::MakeSocketFile(tmp_.Path("socket"));
    }

    TempFolder tmp_;
    PosixFileSystem fs_;
};

// A path that does not exist gives std::nullopt, while the FIFO exists but has none of these bits
// and gives 0. Worked: a link to a folder is 1024 + 16 = 1040.
TEST_F(PosixFileSystemTest, AttributesFollowTheWindowsMeanings) {
    const struct {
        const char* name;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"plain.eml", 32},     // archive
        {".dot.eml", 34},      // hidden + archive
        {"readonly.txt", 33},  // read-only + archive
        {"folder", 16},        // directory
        {"folder/", 16},
        {".hidden", 18},            // hidden + directory
        {"link-to-folder", 1040},   // alias + directory
        {"link-to-folder/", 1040},  // the link itself, not what it leads to
        {"link-to-file", 1056},     // alias + archive
        {"dangling", 1024},         // alias only
        {"fifo", 0},
        {"missing", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs_.Attributes(tmp_.Path(c.name)), c.expected) << c.name;
    }
}

// IsFolder asks less of the system than Attributes: the answer must be the same.
TEST_F(PosixFileSystemTest, IsFolderAnswersAsTheAttributesDirectoryBit) {
    // The qualified call fs_.FileSystem::IsFolder runs the base class's version rather than the
    // override. Every spelling, including doubled slashes and a slash after a file name, must give
    // the same answer from both.
    for (const std::string name :
         {"folder", "folder/", "folder//", ".hidden", "link-to-folder", "link-to-folder/",
          "link-to-file", "dangling", "fifo", "socket", "missing", "plain.eml", "plain.eml/"}) {
        const std::string path = tmp_.Path(name);
        EXPECT_EQ(fs_.IsFolder(path), fs_.FileSystem::IsFolder(path)) << name;
    }
    // Beyond agreeing with the base version, two answers are pinned: a link to a folder is a
    // folder, and a link to a file is not.
    EXPECT_TRUE(fs_.IsFolder(tmp_.Path("link-to-folder/")));
    EXPECT_FALSE(fs_.IsFolder(tmp_.Path("link-to-file")));
    // Paths outside the temporary folder must agree too: the root, a kernel file system, a device
    // and the empty string.
    for (const char* path : {"/", "/proc", "/dev/null", ""}) {
        EXPECT_EQ(fs_.IsFolder(path), fs_.FileSystem::IsFolder(path)) << path;
    }
}

// A link is accepted only when it leads to a regular file. /dev/null, a character device, is
// refused like the FIFO and the socket.
TEST_F(PosixFileSystemTest, OnlyRegularFilesCanBeOpened) {
    const struct {
        const char* name;
        bool expected;
    } cases[] = {
        {"plain.eml", true},    {".dot.eml", true}, {"readonly.txt", true},
        {"link-to-file", true}, {"folder", false},  {"link-to-folder", false},
        {"dangling", false},    {"fifo", false},    {"socket", false},
        {"missing", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs_.CanOpenFile(tmp_.Path(c.name)), c.expected) << c.name;
    }
    EXPECT_FALSE(fs_.CanOpenFile("/dev/null"));
}

// The test uses a second, empty folder so that the fixture's entries stay out of the results.
TEST_F(PosixFileSystemTest, FindFilesMatchesWithoutCaseAndLeavesFoldersOut) {
    TempFolder box;
    for (const char* name : {"b.eml", "A.EML", "c.Eml", "d.emlx", "e.txt", "README"}) {
        box.Write(name, "x");
    }
    fs::create_directory(box.Path("f.eml"));
    fs::create_directory_symlink(box.Path("f.eml"), box.Path("g.eml"));
    testing::MakeFifo(box.Path("h.eml"));

    // Non-folders of every kind are found; CanOpenFile sorts them out later.
    EXPECT_EQ(fs_.FindFiles(box.root().string(), "*.eml"),
              (std::vector<std::string>{"A.EML", "b.eml", "c.Eml", "h.eml"}));
    // A trailing slash on the folder is accepted, and "*.*" also matches README, which has no dot.
    // NameLess order puts A.EML before b.eml and README after h.eml.
    EXPECT_EQ(fs_.FindFiles(box.root().string() + "/", "*.*"),
              (std::vector<std::string>{"A.EML", "b.eml", "c.Eml", "d.emlx", "e.txt", "h.eml",
                                        "README"}));
}

// The folder walk takes each file's openability and attributes from the
// folder's listing: the answers must be those of asking file by file.
TEST_F(PosixFileSystemTest, OpenableFilesAreThoseOfAskingFileByFile) {
    fs::permissions(tmp_.Write(".hidden-readonly.eml", "d"), fs::perms::owner_read);
    fs::create_symlink(tmp_.Path(".dot.eml"), tmp_.Path("link-to-hidden.eml"));
    fs::create_symlink(tmp_.Path("plain.eml"), tmp_.Path(".hidden-link.eml"));
    // link-to-link.eml leads to a link that leads nowhere, while link-to-link-to-file.eml reaches
    // plain.eml through two links.
    fs::create_symlink(tmp_.Path("dangling"), tmp_.Path("link-to-link.eml"));
    fs::create_symlink(tmp_.Path("link-to-file"), tmp_.Path("link-to-link-to-file.eml"));
    const std::string folder = tmp_.root().string() + "/";

    // value() throws if a listed entry has no hiddenArchive, so every entry FindOpenableFiles
    // returns must carry one.
    std::vector<std::pair<std::string, bool>> every;
    for (const OpenableFile& file : fs_.FindOpenableFiles(folder, "*.*"))
        every.emplace_back(file.name, file.hiddenArchive.value());
    // Only a hidden regular file that is neither read-only nor a link is
    // hidden + archive alone (34); folders, FIFOs, sockets and links that
    // lead nowhere or to a folder cannot be opened.
    EXPECT_EQ(every, (std::vector<std::pair<std::string, bool>>{
                         {".dot.eml", true},
                         {".hidden-link.eml", false},      // alias + hidden + archive
                         {".hidden-readonly.eml", false},  // hidden + read-only + archive
                         {"link-to-file", false},
                         {"link-to-hidden.eml", false},  // the link's own name is not hidden
                         {"link-to-link-to-file.eml", false},
                         {"plain.eml", false},
                         {"readonly.txt", false},
                     }));

    // "none" matches nothing, so for it the check is only that both lists are empty. "*.TXT"
    // checks that case is ignored.
    for (const char* pattern : {"*.*", "*.eml", "*.TXT", "link*", "?lain.eml", "none"}) {
        const std::vector<OpenableFile> listed = fs_.FindOpenableFiles(folder, pattern);
        const std::vector<OpenableFile> oneByOne =
            fs_.FileSystem::FindOpenableFiles(folder, pattern);
        ASSERT_EQ(listed.size(), oneByOne.size()) << pattern;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].name, oneByOne[i].name) << pattern;
            EXPECT_EQ(listed[i].hiddenArchive, oneByOne[i].hiddenArchive) << listed[i].name;
        }
    }
    EXPECT_THROW(fs_.FindOpenableFiles(tmp_.Path("missing") + "/", "*.*"), FileSystemError);
}

// Links to folders count as sub-folders, and the dot-named folder sorts first.
TEST_F(PosixFileSystemTest, SubFoldersIncludeHiddenFoldersAndLinks) {
    EXPECT_EQ(fs_.SubFolders(tmp_.root().string()),
              (std::vector<std::string>{".hidden", "folder", "link-to-folder"}));
    EXPECT_TRUE(fs_.SubFolders(tmp_.Path("folder")).empty());
}

// A file, or a link that leads nowhere, is reported as kNotFound just like a missing path.
// error.path() is the path exactly as passed.
TEST_F(PosixFileSystemTest, ListingFailuresSayWhy) {
    const struct {
        const char* name;
        FileSystemError::Kind kind;
    } cases[] = {
        {"missing", FileSystemError::Kind::kNotFound},
        {"plain.eml", FileSystemError::Kind::kNotFound},  // not a folder
        {"dangling", FileSystemError::Kind::kNotFound},
    };
    for (const auto& c : cases) {
        try {
            fs_.SubFolders(tmp_.Path(c.name));
            ADD_FAILURE() << c.name << " was listed";
        } catch (const FileSystemError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
            EXPECT_EQ(error.path(), tmp_.Path(c.name));
        }
        EXPECT_THROW(fs_.FindFiles(tmp_.Path(c.name), "*.*"), FileSystemError) << c.name;
    }
}

// With only the execute bit, the folder can be passed through but not read. Listing it must fail
// as kAccessDenied, not kNotFound.
TEST_F(PosixFileSystemTest, FolderThatDeniesListingIsReportedAsDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not deny anything to root";
    fs::permissions(tmp_.Path("folder"), fs::perms::owner_exec);
    try {
        fs_.SubFolders(tmp_.Path("folder"));
        ADD_FAILURE() << "listed";
    } catch (const FileSystemError& error) {
        EXPECT_EQ(error.kind(), FileSystemError::Kind::kAccessDenied);
    }
}

// The path through the link yields the folder's own identity, and another folder yields a
// different one.
TEST_F(PosixFileSystemTest, LinkAndFolderShareOneIdentity) {
    const auto folder = fs_.Identity(tmp_.Path("folder"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(fs_.Identity(tmp_.Path("link-to-folder/")), folder);
    EXPECT_NE(fs_.Identity(tmp_.Path(".hidden")), folder);
    EXPECT_FALSE(fs_.Identity(tmp_.Path("dangling")));
}

// A path made only of slashes names the root. "/" is a plain folder, 16, with neither the hidden
// nor the system bit.
TEST(PosixFileSystem, RootIsRecognisedWhateverItsSpelling) {
    PosixFileSystem fs;
    EXPECT_TRUE(fs.IsRootFolder("/"));
    EXPECT_TRUE(fs.IsRootFolder("//"));
    EXPECT_FALSE(fs.IsRootFolder("/tmp"));
    EXPECT_EQ(fs.Attributes("/"), 16u);
}

// The kernel's own file systems report system + hidden, so a scan of "/"
// stays out of them; a link into one reports the protected-link value.
TEST(PosixFileSystem, PseudoFileSystemsAreHiddenSystemFolders) {
    PosixFileSystem fs;
    int checked = 0;
    for (const char* path : {"/proc", "/sys"}) {
        struct stat info {};
        // A path that is missing, or whose device IsPseudoFileSystem does not recognise, is passed
        // over, so only what this machine mounts is checked.
        if (::stat(path, &info) != 0 || !fs.IsPseudoFileSystem(info.st_dev)) continue;
        // 22 is 16 + 4 + 2: directory, system and hidden.
        EXPECT_EQ(fs.Attributes(path), 22u) << path;
        ++checked;
    }
    if (checked == 0) GTEST_SKIP() << "no proc or sysfs mounted";
    TempFolder tmp;
    fs::create_directory_symlink("/proc", tmp.Path("into-proc"));
    // 1046 is 1024 + 22, the alias bit together with the pseudo folder's bits. The folder holding
    // the link stays 16.
    EXPECT_EQ(fs.Attributes(tmp.Path("into-proc")), 1046u);
    EXPECT_EQ(fs.Attributes(tmp.root().string()), 16u);
}

TEST(PosixFileSystem, DeviceFolderIsSystemWhenItIsDevtmpfs) {
    // In each mountinfo line, the mount point comes before the " - " separator and the file system
    // type after it. If the file cannot be read, no line matches and the test is skipped.
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    bool devtmpfs = false;
    while (std::getline(mounts, line)) {
        if (line.find(" /dev ") != std::string::npos &&
            line.find(" - devtmpfs ") != std::string::npos) {
            devtmpfs = true;
        }
    }
    if (!devtmpfs) GTEST_SKIP() << "/dev is not devtmpfs here";
    PosixFileSystem fs;
    EXPECT_EQ(fs.Attributes("/dev"), 22u);
}

// "*" matches any run of characters, including none, so ".eml" fits "*.eml". "*.*" matches every
// name, even "" and names with no dot. "?" stands for exactly one character, and case is ignored
// on both sides.
TEST(MatchesWildcard, WindowsPatterns) {
    const struct {
        const char* name;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"a.eml", "*.eml", true},
        {"A.EML", "*.eml", true},
        {"a.b.eml", "*.eml", true},
        {".eml", "*.eml", true},
        {"a.emlx", "*.eml", false},
        {"aeml", "*.eml", false},
        {"a.eml.txt", "*.eml", false},
        {"README", "*.*", true},
        {"", "*.*", true},
        {"a.txt", "*", true},
        {"a1.eml", "a?.eml", true},
        {"a.eml", "a?.eml", false},
        {"x.Eml", "X.eML", true},
        {"ab", "a*b*", true},
        {"ba", "a*", false},
        {"\xc3\xa9.eml", "*.EML", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.expected) << c.name << " ~ " << c.pattern;
    }
}

// Names equal apart from case fall back to an exact comparison, which puts "A" before "a". The
// expected order puts "." before the letters and "_" after all of them.
TEST(NameLess, CaseInsensitiveWithExactTieBreak) {
    std::vector<std::string> names = {"b", "A", "a", "C", "_x", ".z", "B"};
    std::sort(names.begin(), names.end(),
              [](const std::string& x, const std::string& y) { return NameLess(x, y); });
    EXPECT_EQ(names, (std::vector<std::string>{".z", "A", "a", "B", "b", "C",
                                               "_x"}));  // "_" after letters
}

}  // namespace
}  // namespace corvina
