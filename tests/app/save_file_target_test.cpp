// The writers on real files through QSaveFile: the target is replaced only
// when complete, and a failure leaves it and its folder as they were.
#include "app/save_file_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "../common/recording_reporter.h"
#include "file_contents.h"
#include "output/save_comma.h"
#include "output/save_spaced.h"
#include "output/table_rows.h"
#include "small_tmpfs.h"
#include "temp_folder.h"

namespace corvina::testing {
namespace {

// Passes writes on to a real target until the n-th, which fails.
class BreaksAtWrite : public TextTarget {
  public:
    // Wraps a real target so a failure can happen after some output has already gone to the
    // temporary file.
    BreaksAtWrite(std::unique_ptr<TextTarget> inner, int failAt)
        : inner_(std::move(inner)), failAt_(failAt) {}
    void Write(std::string_view bytes) override {
        // The count goes up before the comparison. With failAt 2, the first write passes through
        // and the second throws without ever reaching the inner target.
        if (++writes_ == failAt_) throw std::runtime_error("No space left on device");
        inner_->Write(bytes);
    }
    // Commit can only be reached when no earlier write has thrown.
    void Commit() override { inner_->Commit(); }

  private:
    std::unique_ptr<TextTarget> inner_;
    int failAt_;
    int writes_ = 0;
};

using Writer = bool (*)(const ListRows&, const std::string&, const WriterSetup&);

struct SaveFileTargetTest : ::testing::Test {
    // Each save gets the recording reporter and an opener, SaveFileOpener unless one is passed in.
    // It writes the two-row list the fixture holds.
    bool Save(Writer writer, const std::string& path, TextTargetOpener open = SaveFileOpener()) {
        WriterSetup setup{reporter, std::move(open), nullptr, {}};
        return writer(list, path, setup);
    }
    TempFolder folder;
    RecordingReporter reporter;
    TableRows list = ResultRows({"ann@x.org", "bob@example.com"});
};

TEST_F(SaveFileTargetTest, WritesNewFilesAndReplacesOldOnesWhole) {
    const std::string spaced = folder.Path("spaced.txt");
    // The 500-byte old file is longer than the new content, so a partial overwrite would leave
    // trailing x's behind.
    const std::string comma = folder.Write("comma", std::string(500, 'x'));
    EXPECT_TRUE(Save(SaveListviewProperlySpaced, spaced));
    EXPECT_TRUE(Save(SaveListviewAsCommaDelimToFile, comma));
    EXPECT_EQ(ReadFile(spaced), "Results        \t\r\nann@x.org      \t\r\nbob@example.com\t\r\n");
    EXPECT_EQ(ReadFile(comma), "ann@x.org,\r\nbob@example.com\r\n");
    // Exactly the two target files remain, so no temporary file was left behind.
    EXPECT_EQ(NamesIn(folder.root()), (std::set<std::string>{"comma", "spaced.txt"}));
    EXPECT_TRUE(reporter.failures.empty());
}

TEST_F(SaveFileTargetTest, AFileThatCannotBeCreatedIsReportedAtItsStep) {
    folder.Write("keep.txt", "old");
    std::filesystem::create_directory(folder.Path("a folder"));
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing folder", folder.Path("no/such/folder/out.txt")},
        {"a folder, not a file", folder.Path("a folder")},
        {"empty name", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each writer reports its own step number for a target that cannot be opened, and exactly
        // one failure each time.
        for (auto [writer, step] : {std::pair{Writer{SaveListviewProperlySpaced}, 156},
                                    std::pair{Writer{SaveListviewAsCommaDelimToFile}, 120}}) {
            reporter.failures.clear();
            EXPECT_FALSE(Save(writer, c.path));
            ASSERT_EQ(reporter.failures.size(), 1u);
            EXPECT_EQ(reporter.failures[0].step, step);
            EXPECT_FALSE(reporter.failures[0].description.empty());
        }
    }
    // Nothing was created: no stray file, nothing inside "a folder", and keep.txt unchanged.
    EXPECT_EQ(NamesIn(folder.root()), (std::set<std::string>{"a folder", "keep.txt"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("a folder")));
    EXPECT_EQ(ReadFile(folder.Path("keep.txt")), "old");
}

TEST_F(SaveFileTargetTest, AWriteFailingMidwayLeavesTheOldFileAndNoTemporaryFile) {
    const std::string path = folder.Write("results.txt", "the previous results\r\n");
    for (auto [writer, step] : {std::pair{Writer{SaveListviewProperlySpaced}, 222},
                                std::pair{Writer{SaveListviewAsCommaDelimToFile}, 172}}) {
        reporter.failures.clear();
        EXPECT_FALSE(Save(writer, path, [](const std::string& name) {
            return std::make_unique<BreaksAtWrite>(std::make_unique<SaveFileTarget>(name), 2);
        }));
        ASSERT_EQ(reporter.failures.size(), 1u);
        EXPECT_EQ(reporter.failures[0].step, step);
        // The second write throws before commit, so the old contents stay and the partly written
        // temporary file is gone.
        EXPECT_EQ(ReadFile(path), "the previous results\r\n");
        EXPECT_EQ(NamesIn(folder.root()), std::set<std::string>{"results.txt"});
    }
}

// Writes blocks to a new file until the disk has no more than `room` bytes
// left (a whole number of 4 KiB pages).
void FillDisk(const std::string& path, std::size_t room) {
    // Writes whole 4 KiB blocks until a write comes up short or fails.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
    }
    ::close(fd);
    // Rounds the size down to whole pages, then frees room bytes. For example, 61440 bytes with
    // room 4096 becomes 57344. A room of 0 leaves the disk as full as writing got it.
    if (room > 0)
        std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4096 * 4096 - room);
}

// Each row is "user<i>@example.com", so 8000 rows are far more than 64 KiB.
TableRows ManyResults(int count) {
    std::vector<std::string> addresses;
    for (int i = 0; i < count; ++i)
        addresses.push_back("user" + std::to_string(i) + "@example.com");
    return ResultRows(addresses);
}

// A disk that fills up while the results are written, or one with no room
// left at all: the report gives the system's reason, the old file stays whole
// and no temporary file is left behind.
TEST_F(SaveFileTargetTest, AFullDiskIsReportedWithTheSystemsReason) {
    const std::string disk = folder.Path("disk");
    std::filesystem::create_directory(disk);
    const SmallTmpfs tmpfs(disk, "64k");
    // Mounting needs privileges the test may lack. In that case the test skips and reports the
    // mount error.
    if (!tmpfs.mounted())
        GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (" << std::strerror(tmpfs.error())
                     << "); the full-disk case is not checked";
    const std::string path = disk + "/results.txt";
    std::ofstream(path, std::ios::binary) << "the previous results\r\n";
    const std::string filler = disk + "/filler";

    struct Case {
        const char* name;
        int results;
        std::optional<std::size_t> room;  // none: nothing else on the disk
    };
    const Case cases[] = {
        {"more results than the disk holds", 8000, std::nullopt},
        {"a little room left", 600, 4096},
        {"no room left", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler is removed first so that no case inherits the previous case's fill.
        std::filesystem::remove(filler);
        if (c.room) FillDisk(filler, *c.room);
        list = ManyResults(c.results);
        for (Writer writer :
             {Writer{SaveListviewProperlySpaced}, Writer{SaveListviewAsCommaDelimToFile}}) {
            reporter.failures.clear();
            EXPECT_FALSE(Save(writer, path));
            ASSERT_EQ(reporter.failures.size(), 1u);
            // The description must be the system's own text for ENOSPC.
            EXPECT_EQ(reporter.failures[0].description, std::strerror(ENOSPC));
            EXPECT_EQ(ReadFile(path), "the previous results\r\n");
            std::set<std::string> expected{"results.txt"};
            // The filler exists only in cases that created it. Apart from it, only the old results
            // file may remain.
            if (c.room) expected.insert("filler");
            EXPECT_EQ(NamesIn(disk), expected);
        }
    }
}

}  // namespace
}  // namespace corvina::testing
