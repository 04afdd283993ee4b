// The reader's file, on whichever system the tests run: positions past 4 GiB,
// names that are not ASCII, paths past the old 260-character limit, and the
// refusals for what is not a file.
#include "platform/read_only_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace corvina {
namespace {

using testing::TempFolder;

// ReadAt returns how many bytes it read, and the string is shrunk to that count, so a short read
// shows as a shorter string.
std::string ReadAll(ReadOnlyFile& file, std::int64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    bytes.resize(file.ReadAt(offset, bytes.data(), count));
    return bytes;
}

// Returns the exception's message, or "opened" when construction succeeds. The file then closes at
// the end of the try block.
std::string RefusalOf(const std::string& path) {
    try {
        ReadOnlyFile file(path);
    } catch (const ReadOnlyFileError& error) {
        return error.what();
    }
    return "opened";
}

TEST(ReadOnlyFile, ReadsAtAnyPositionAndShortOnlyAtTheEnd) {
    TempFolder tmp;
    ReadOnlyFile file(tmp.Write("a.eml", "0123456789"));
    EXPECT_EQ(file.size(), 10);
    EXPECT_EQ(ReadAll(file, 0, 4), "0123");
    // Asking for 4 bytes at offset 7 of 10 yields 3. Reads at or past the end yield nothing rather
    // than failing.
    EXPECT_EQ(ReadAll(file, 7, 4), "789");
    EXPECT_EQ(ReadAll(file, 10, 4), "");
    EXPECT_EQ(ReadAll(file, 50, 4), "");
    EXPECT_EQ(ReadAll(file, 2, 3), "234");  // positions do not depend on earlier reads
}

TEST(ReadOnlyFile, PositionsPastFourGibibytes) {
    TempFolder tmp;
    const std::string path = tmp.Write("big.eml", "");
    // 5 GiB + 7 = 5368709127. Writing there leaves a gap, which reads back as zero bytes.
    constexpr std::int64_t kFar = (std::int64_t{5} << 30) + 7;
    {
        std::fstream out(testing::Utf8Path(path), std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(kFar);
        out << "far@example.org";
    }
    ReadOnlyFile file(path);
    // The size is the offset plus the 15 bytes of the written string.
    EXPECT_EQ(file.size(), kFar + 15);
    EXPECT_EQ(ReadAll(file, kFar, 64), "far@example.org");
    EXPECT_EQ(ReadAll(file, kFar - 2, 3), std::string("\0\0f", 3));
}

TEST(ReadOnlyFile, NamesThatAreNotAsciiAndLongPaths) {
    TempFolder tmp;
    const std::string named = tmp.Write(
        "\xd0\x9f\xd0\xbe\xd1\x87\xd1\x82\xd0\xb0/caf\xc3\xa9 "
        "\xe9\x82\xae\xe4\xbb\xb6\xf0\x9f\x93\xa7.eml",
        "named");
    ReadOnlyFile file(named);
    EXPECT_EQ(ReadAll(file, 0, 16), "named");

    std::string deep;
    // Six levels of 50 letters plus a slash add 306 characters to the path.
    for (int level = 0; level < 6; ++level)
        deep += std::string(50, static_cast<char>('a' + level)) + "/";
    const std::string longPath = tmp.Write(deep + "deep.eml", "deep");
    ASSERT_GT(longPath.size(), 300u);
    ReadOnlyFile far(longPath);
    EXPECT_EQ(ReadAll(far, 0, 16), "deep");
}

TEST(ReadOnlyFile, RefusesWhatIsNotAFile) {
    TempFolder tmp;
    tmp.Write("sub/a.eml", "x");
    // Only the folder's message is fixed. The other refusals need only be non-empty and not
    // "opened".
    EXPECT_EQ(RefusalOf(tmp.Path("sub")), "is a folder, not a file");
    const std::string missing = RefusalOf(tmp.Path("missing.eml"));
    EXPECT_NE(missing, "opened");
    EXPECT_FALSE(missing.empty());
    EXPECT_NE(RefusalOf(tmp.Path("sub/a.eml/below")), "opened");
    EXPECT_NE(RefusalOf(""), "opened");
}

TEST(PathExists, FilesAndFoldersWhateverTheirNames) {
    TempFolder tmp;
    EXPECT_TRUE(PathExists(tmp.Write("\xc3\xa9t\xc3\xa9.eml", "x")));
    EXPECT_TRUE(PathExists(tmp.Root()));
    EXPECT_FALSE(PathExists(tmp.Path("gone.eml")));
    EXPECT_FALSE(PathExists(""));
}

}  // namespace
}  // namespace corvina
