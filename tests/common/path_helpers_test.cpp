#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/file_exists.h"
#include "common/file_name.h"

namespace corvina {
namespace {

TEST(FileNameOfPath, TakesThePartAfterTheLastSlash) {
    EXPECT_EQ(FileNameOfPath("/home/user/mail/a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfPath("a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfPath("/home/user/"), "");
    EXPECT_EQ(FileNameOfPath(""), "");
    EXPECT_EQ(FileNameOfPath("dir\\x.eml"), "dir\\x.eml");  // a backslash is a name character here
}

TEST(FileNameOfWindowsPath, TakesThePartAfterTheLastBackslash) {
    EXPECT_EQ(FileNameOfWindowsPath("C:\\Mail\\In\\a.eml"), "a.eml");
    EXPECT_EQ(FileNameOfWindowsPath("\\\\server\\share\\b.eml"), "b.eml");
    EXPECT_EQ(FileNameOfWindowsPath("c.eml"), "c.eml");
    EXPECT_EQ(FileNameOfWindowsPath("C:\\Mail\\"), "");
    EXPECT_EQ(FileNameOfWindowsPath("a/b\\c/d"), "c/d");
}

class FileExistsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/corvina-exists-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
    std::string folder_;
};

TEST_F(FileExistsTest, FilesAndFoldersExistOthersDoNot) {
    const std::string file = folder_ + "/a.eml";
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(folder_));
    EXPECT_FALSE(FileExists(folder_ + "/missing.eml"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(file + "/below-a-file"));
    ASSERT_EQ(symlink((folder_ + "/nowhere").c_str(), (folder_ + "/dangling").c_str()), 0);
    EXPECT_FALSE(FileExists(folder_ + "/dangling"));
}

}  // namespace
}  // namespace corvina
