// The folder scan's rules against the real file system of each platform, with
// that platform's own hidden, system and linked entries: the same cases and
// the same expectations on Linux and on Windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

#include "intake/folder_files.h"
#include "intake/folder_scan.h"
#include "platform_tree.h"

namespace corvina {
namespace {

using testing::PlatformTree;

// Turns a scan that never ends into a failure instead of a hang.
ScanHooks Watchdog() {
    auto yields = std::make_shared<int>(0);
    return {[yields] {
                if (++*yields > 10000) throw std::runtime_error("the scan does not end");
            },
            {}};
}

FolderList Scan(const PlatformTree& tree, bool descend = true) {
    FolderList list{tree.Entry("")};
    GetSubDirectories2016(tree.files(), list, descend, Watchdog());
    return list;
}

TEST(ScanRules, FoldersComeLevelByLevelInNameOrder) {
    PlatformTree tree;
    tree.Folders({"b/b1/b11", "A/a1/a11", "A/a2", "c"});
    tree.File("A/a1/file.eml");
    EXPECT_EQ(Scan(tree),
              tree.Entries({"", "A", "b", "c", "A/a1", "A/a2", "b/b1", "A/a1/a11", "b/b1/b11"}));
    EXPECT_EQ(Scan(tree, false), tree.Entries({"", "A", "b", "c"}));
}

// Hidden names start with "0" so that the POSIX dot does not change their
// place in the order.
TEST(ScanRules, FilesToAddKeepTheListingRules) {
    PlatformTree tree;
    tree.File("a.eml");
    tree.File("B.EML");
    tree.File("notes.txt");
    tree.File("~lock.eml");
    tree.HiddenFile("", "0skipped.eml");                       // hidden + archive: 34
    const auto kept = tree.HiddenFile("", "0kept.eml", true);  // and read-only: 35
    tree.File("sub/c.eml");
    tree.File("sub/deeper/d.eml");
    const auto hidden = tree.HiddenFolder("", "0hidden");
    tree.File(hidden + "/e.eml");
    tree.File("~tilde-folder/f.eml");  // only file names are tested for "~"
    ASSERT_TRUE(tree.SystemFolder("system"));
    tree.File("system/g.eml");

    EXPECT_EQ(FilesToAdd(tree.files(), tree.tmp().Root(), PatternForExtension("eml")),
              tree.Paths({kept, "a.eml", "B.EML", hidden + "/e.eml", "sub/c.eml",
                          "~tilde-folder/f.eml", "sub/deeper/d.eml"}));
    EXPECT_EQ(FilesToAdd(tree.files(), tree.Entry(""), kEveryFilePattern),
              tree.Paths({kept, "a.eml", "B.EML", "notes.txt", hidden + "/e.eml", "sub/c.eml",
                          "~tilde-folder/f.eml", "sub/deeper/d.eml"}));
}

TEST(ScanRules, HiddenSystemFoldersAreNotEnteredHiddenOnesAre) {
    PlatformTree tree;
    ASSERT_TRUE(tree.SystemFolder("sys"));
    tree.Folders({"sys/below", "plain/below"});
    const auto hidden = tree.HiddenFolder("", "0hidden");
    tree.Folders({hidden + "/below"});

    EXPECT_EQ(Scan(tree), tree.Entries({"", hidden, "plain", hidden + "/below", "plain/below"}));
    // A dropped hidden or system folder is listed like a file, not walked.
    EXPECT_TRUE(IsDroppedFolder(tree.files(), tree.tmp().Path("plain")));
    EXPECT_FALSE(IsDroppedFolder(tree.files(), tree.tmp().Path(hidden)));
    EXPECT_FALSE(IsDroppedFolder(tree.files(), tree.tmp().Path("sys")));
}

// Only the exact values 22 and 1046 keep the scan out.
TEST(ScanRules, SystemFolderWithTheArchiveBitIsEntered) {
    PlatformTree tree;
    if (!tree.SystemFolder("archived", true)) {
        GTEST_SKIP() << "this system keeps no archive bit on folders";
    }
    tree.Folders({"archived/below"});
    EXPECT_EQ(Scan(tree), tree.Entries({"", "archived", "archived/below"}));
}

TEST(ScanRules, UnsafeNamesAndEverythingBelowThemAreSkipped) {
    PlatformTree tree;
    tree.Folders({"c1\xc2\x85/below", "del\x7f", "caf\xc3\xa9/below"});
    tree.File("c1\xc2\x85/a.eml");
    tree.File("caf\xc3\xa9/below/b.eml");
    EXPECT_EQ(Scan(tree), tree.Entries({"", "caf\xc3\xa9", "caf\xc3\xa9/below"}));
    EXPECT_EQ(FilesToAdd(tree.files(), tree.tmp().Root(), "*.eml"),
              tree.Paths({"caf\xc3\xa9/below/b.eml"}));
}

// Links that lead back up the tree end at once; each folder is listed once.
TEST(ScanRules, LinkLoopsEndAndFilesAreListedOnce) {
    PlatformTree tree;
    tree.Folders({"a/deep", "b"});
    tree.File("a/deep/x.eml");
    if (!tree.FolderLink("a/up", "")) std::printf("folder links are the test's stand-ins here\n");
    tree.FolderLink("a/deep/parent", "a");
    tree.FolderLink("b/self", "b");
    const auto up = tree.files().Attributes(tree.tmp().Path("a/up"));
    ASSERT_TRUE(up);
    EXPECT_EQ(*up, attr::kAlias | attr::kDirectory);
    EXPECT_EQ(Scan(tree), tree.Entries({"", "a", "b", "a/deep"}));
    EXPECT_EQ(FilesToAdd(tree.files(), tree.tmp().Root(), "*.eml", Watchdog()),
              tree.Paths({"a/deep/x.eml"}));
}

TEST(ScanRules, FolderPathsAtTheLimitAreNotEntered) {
    PlatformTree tree;
    const std::size_t limit = tree.files().MaxPathLength();
    if (limit > 1000) GTEST_SKIP() << "the limit here is longer than any path a test makes";
    // A chain of folders whose paths pass the limit part of the way down.
    std::string relative = "m";
    std::vector<std::string> chain{relative};
    while (tree.files().PathLength(tree.Entry(relative)) < limit + 60) {
        relative += "/" + std::string(40, 'n');
        chain.push_back(relative);
    }
    tree.Folders({relative});
    tree.File(relative + "/deepest.eml");

    FolderList expected{tree.Entry("")};
    for (const std::string& folder : chain) {
        expected.push_back(tree.Entry(folder));
        // A folder at the limit is kept, but nothing below it is looked at.
        if (tree.files().PathLength(tree.Entry(folder)) >= limit) break;
    }
    EXPECT_EQ(Scan(tree), expected);
    EXPECT_TRUE(FilesToAdd(tree.files(), tree.tmp().Root(), "*.eml").empty());
}

}  // namespace
}  // namespace corvina
