/*
 * Tests ExtractionRun, which returns from each input only the addresses the run has not yet seen,
 * ignoring letter case. With Knowledge::kGather it also keeps one record per address. Plain and
 * gathering runs are first held against reference::Extractor on generated text. Next come the
 * records' counts, first file, first offset and places across inputs and after Reset. Last,
 * ReadFile through a ChunkedFileReader with tiny chunks must give the same records as ReadText on
 * the whole text.
 */
#include "extract/extraction_run.h"

#include <gtest/gtest.h>

#include <functional>

#include "extract/reference_extractor.h"
#include "generated_text.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using Addresses = std::vector<std::string>;

// Collects what ReadFile reports. The views are copied into strings, so the test does not depend
// on how long they stay valid.
class CollectingSink : public ReadSink {
  public:
    Addresses found;
    void Found(const std::vector<std::string_view>& addresses) override {
        found.insert(found.end(), addresses.begin(), addresses.end());
    }
};

TEST(ExtractionRun, FindsTheSameAddressesWithKnowledgeOrWithout) {
    reference::Extractor expected;
    ExtractionRun plain;
    ExtractionRun gathering(ExtractionRun::Knowledge::kGather);
    // Seeds 20 to 23, 20000 bytes each. All three objects are reused across inputs, so each result
    // also depends on what that object has already read.
    for (unsigned input = 0; input < 4; ++input) {
        const std::string text = testing::GeneratedText(input + 20, 20000);
        const Addresses reference = expected.ExtractAddressesFromText(text);
        EXPECT_EQ(plain.ReadText(text, input), reference) << "input " << input;
        EXPECT_EQ(gathering.ReadText(text, input), reference) << "input " << input;
    }
    // Without kGather no records are kept; with it there is exactly one record per distinct
    // address.
    EXPECT_TRUE(plain.records().empty());
    EXPECT_EQ(gathering.records().size(), gathering.AddressCount());
    EXPECT_EQ(plain.AddressCount(), gathering.AddressCount());
}

TEST(ExtractionRun, CountsAndFirstSourcesAcrossInputs) {
    ExtractionRun run(ExtractionRun::Knowledge::kGather);
    // Input 1 could not be read: its index is left out, the others keep theirs.
    EXPECT_EQ(run.ReadText("From: both@example.com\r\n\r\nonly0@example.com", 0),
              (Addresses{"both@example.com", "only0@example.com"}));
    const std::string input2 = "xx BOTH@example.com only2@example.com\r\nonly2@example.com";
    EXPECT_EQ(run.ReadText(input2, 2), (Addresses{"only2@example.com"}));
    const auto& records = run.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].address, "both@example.com");
    // Seen once in input 0 and once, upper-cased, in input 2.
    EXPECT_EQ(records[0].count, 2u);
    EXPECT_EQ(records[0].firstFile, 0u);
    // Offset 6 is the first byte after "From: " in input 0.
    EXPECT_EQ(records[0].firstOffset, 6u);
    EXPECT_TRUE(WasSeenIn(records[0], Place::kHeader));
    // In input 0 it follows "From:", a header field. Input 2's first line has no colon, so it is
    // body.
    EXPECT_TRUE(WasSeenIn(records[0], Place::kBody));
    EXPECT_EQ(records[2].address, "only2@example.com");
    EXPECT_EQ(records[2].count, 2u);
    EXPECT_EQ(records[2].firstFile, 2u);
    // The first offset is counted within the file where the address was first seen.
    EXPECT_EQ(records[2].firstOffset, input2.find("only2"));

    run.Reset();
    EXPECT_TRUE(run.records().empty());
    // After Reset the address is returned again and recorded with file 5, so the seen set was
    // cleared along with the records.
    EXPECT_EQ(run.ReadText("both@example.com", 5), Addresses{"both@example.com"});
    EXPECT_EQ(run.records().at(0).firstFile, 5u);
}

// Through the read loop in small chunks: the same records as the whole text.
TEST(ExtractionRun, ReadsFilesThroughTheReadLoop) {
    testing::TempFolder folder;
    const std::string text =
        "Message-ID: <id@example.com>\r\nTo: someone@example.com\r\n\r\nsomeone@example.com";
    const std::string path = folder.Write("mail.eml", text);
    ExtractionRun whole(ExtractionRun::Knowledge::kGather);
    whole.ReadText(text, 3);
    // One-byte and five-byte chunks cut every field name, line end and address; the default chunk
    // size reads the file whole.
    for (size_t chunk : {size_t{1}, size_t{5}, size_t{ChunkedFileReader::kChunkSize}}) {
        ExtractionRun run(ExtractionRun::Knowledge::kGather);
        ChunkedFileReader reader(path, chunk);
        CollectingSink sink;
        EXPECT_TRUE(run.ReadFile(reader, 3, sink));
        EXPECT_EQ(sink.found, (Addresses{"id@example.com", "someone@example.com"}));
        ASSERT_EQ(run.records().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const AddressRecord& got = run.records()[i];
            const AddressRecord& want = whole.records()[i];
            EXPECT_EQ(got.count, want.count);
            EXPECT_EQ(got.firstFile, 3u);
            EXPECT_EQ(got.firstOffset, want.firstOffset);
            EXPECT_EQ(got.seenIn, want.seenIn);
        }
        EXPECT_TRUE(SeenOnlyInIdentifierFields(run.records()[0]));
        EXPECT_FALSE(SeenOnlyInIdentifierFields(run.records()[1]));
    }
}

}  // namespace
}  // namespace corvina
