/*
 * Checks the path helpers: taking the last name of a path, under the platform's separators or
 * under backslashes alone, and telling whether a path names an existing file or folder, probed
 * with real entries in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/file_exists.h"
#include "common/file_name.h"
#include "temp_folder.h"

namespace corvina {
namespace {

// A trailing separator or an empty path yields an empty name, not the folder's name.
TEST(FileNameOfPath, TakesThePartAfterTheLastSeparator) {
    EXPECT_EQ(FileNameOfPath("/home/user/mail/a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfPath("a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfPath("/home/user/"), "");
    EXPECT_EQ(FileNameOfPath(""), "");
#if defined(_WIN32)
    EXPECT_EQ(FileNameOfPath("C:\\Mail\\In\\a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfPath("C:/Mail/In\\a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfPath("C:\\Mail\\In/a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfPath("C:\\Mail\\"), "");
#else
    EXPECT_EQ(FileNameOfPath("dir\\x.eml"), "dir\\x.eml");  // a backslash is a name character here
#endif
}

TEST(FileNameOfWindowsPath, TakesThePartAfterTheLastBackslash) {
    EXPECT_EQ(FileNameOfWindowsPath("C:\\Mail\\In\\a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfWindowsPath("\\\\server\\share\\b.eml"), "b.eml");
    EXPECT_EQ(FileNameOfWindowsPath("c.eml"), "c.eml");
    EXPECT_EQ(FileNameOfWindowsPath("C:\\Mail\\"), "");
    // Forward slashes are not separators for this function, so the name runs from the last
    // backslash to the end.
    EXPECT_EQ(FileNameOfWindowsPath("a/b\\c/d"), "c/d");
}

TEST(FileExists, FilesAndFoldersExistOthersDoNot) {
    testing::TempFolder tmp;
    const std::string file = tmp.Write("a.eml", "x");
    const std::string named = tmp.Write("\xc3\xa9t\xc3\xa9 \xe2\x82\xac.eml", "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(named));
    EXPECT_TRUE(FileExists(tmp.Root()));
    EXPECT_FALSE(FileExists(tmp.Path("missing.eml")));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(tmp.Path("a.eml/below-a-file")));
    EXPECT_FALSE(FileExists("\xe9t\xe9.eml"));  // not UTF-8: no such name on Windows
}

#if !defined(_WIN32)
// The link points at a name never created, so a true result would mean the link itself, not its
// target, was checked.
TEST(FileExists, DanglingLinkDoesNotExist) {
    testing::TempFolder tmp;
    std::filesystem::create_symlink(tmp.Path("nowhere"), tmp.Path("dangling"));
    EXPECT_FALSE(FileExists(tmp.Path("dangling")));
}
#endif

}  // namespace
}  // namespace corvina
