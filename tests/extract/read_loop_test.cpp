#include "extract/read_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "temp_folder.h"

namespace corvina {
namespace {

// Records what the loop finds; can cut the file short before a chosen read,
// as another program writing the file would.
class RecordingSink : public ReadSink {
  public:
    std::function<void(int read)> beforeRead;
    std::function<bool(ReadStage)> allow = [](ReadStage) { return true; };
    std::vector<std::string> found;
    std::size_t scanned = 0;

    bool Attempt(ReadStage stage, const std::function<void()>& action) override {
        if (!allow(stage)) return false;
        action();
        return true;
    }
    void BeforeRead() override {
        if (beforeRead) beforeRead(reads_);
        ++reads_;
    }
    void Found(const std::vector<std::string_view>& addresses) override {
        found.insert(found.end(), addresses.begin(), addresses.end());
    }
    void Scanned(std::size_t bytes) override { scanned += bytes; }

  private:
    int reads_ = 0;
};

// Text of exactly `length` bytes whose last bytes are an address with no
// boundary after it, so only the end of the file closes that piece.
std::string EndingWith(const std::string& address, std::size_t length) {
    const std::string head = "early@example.com ";
    return head + std::string(length - head.size() - address.size(), ' ') + address;
}

TEST(ReadAddresses, AFileThatShrankStillHasItsLastPieceExamined) {
    constexpr std::size_t kChunk = 64;
    const struct {
        const char* name;
        std::size_t keptBytes;  // the length the file is cut to after it was opened
        int cutBeforeRead;
    } cases[] = {
        {"cut at a chunk boundary before the second read", kChunk, 1},
        {"cut at a chunk boundary before the third read", 2 * kChunk, 2},
        {"cut inside the second chunk", kChunk + 30, 1},
        {"cut before anything was read", kChunk, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const std::string kept = EndingWith("last@example.org", c.keptBytes);
        const std::string path = folder.Write("mail.eml", kept + "more@example.net and the rest");
        ChunkedFileReader reader(path, kChunk);
        SeenAddressSet seen;
        AddressStream stream(seen);
        RecordingSink sink;
        sink.beforeRead = [&](int read) {
            if (read == c.cutBeforeRead) {
                ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.keptBytes)), 0);
            }
        };
        EXPECT_TRUE(ReadAddresses(reader, stream, sink));
        EXPECT_EQ(sink.found, (std::vector<std::string>{"early@example.com", "last@example.org"}));
        EXPECT_EQ(sink.scanned, c.keptBytes);
    }
}

TEST(ReadAddresses, AFailedPartLeavesTheRestOfTheFile) {
    testing::TempFolder folder;
    // The first chunk closes one piece; the second address straddles the cut.
    const std::string path = folder.Write("mail.eml",
                                          "one@example.com two@exam"
                                          "ple.com three@example.com");
    const struct {
        const char* name;
        int failingScan;  // the scan (0-based) that fails
        std::vector<std::string> found;
    } cases[] = {
        {"first chunk", 0, {}},
        {"second chunk", 1, {"one@example.com"}},
        {"the open piece at the end", 3, {"one@example.com", "two@example.com"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChunkedFileReader reader(path, 24);
        SeenAddressSet seen;
        AddressStream stream(seen);
        RecordingSink sink;
        int scans = 0;
        sink.allow = [&](ReadStage stage) {
            return stage != ReadStage::kScan || scans++ != c.failingScan;
        };
        EXPECT_FALSE(ReadAddresses(reader, stream, sink));
        EXPECT_EQ(sink.found, c.found);
    }
}

}  // namespace
}  // namespace corvina
