// The knowledge stream against the plain reference: the same new addresses,
// and counts equal to the reference's accepted candidates, whatever the cuts.
#include "extract/knowledge_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "extract/reference_extractor.h"
#include "extract/scanner.h"
#include "file_contents.h"
#include "generated_text.h"
#include "stream_extract.h"

namespace corvina {
namespace {

using testing::KnowledgeExtract;

// Part sizes from a single byte, which cuts every address apart, up to parts that hold many
// addresses; each text is checked at every one of these cuts.
const size_t kPartSizes[] = {1, 2, 7, 64, 4096, 32767};

// Lowers only the ASCII letters A to Z and leaves every other byte as it is, so counts are keyed
// without regard to letter case.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::map<std::string, std::uint64_t> ReferenceCounts(const std::string& text) {
    std::map<std::string, std::uint64_t> counts;
    for (const std::string& address : reference::AcceptedCandidates(text)) ++counts[Lower(address)];
    return counts;
}

std::map<std::string, std::uint64_t> CountsOf(const std::vector<AddressRecord>& records) {
    std::map<std::string, std::uint64_t> counts;
    // Each record already carries its total, so its count is stored under the key rather than
    // added to it.
    for (const AddressRecord& record : records) counts[Lower(record.address)] = record.count;
    return counts;
}

auto Fields(const AddressRecord& r) {
    // A tuple of references lets two records be compared field by field in one EXPECT_EQ, printing
    // both on a mismatch.
    return std::tie(r.address, r.count, r.firstFile, r.firstOffset, r.seenIn);
}

// Holds one text's knowledge against the reference for every part size, and
// against the knowledge of the whole text in one part.
void ExpectAgreesWithTheReference(const std::string& text, const std::string& name) {
    const std::vector<std::string> expected = reference::ExtractAddresses(text);
    const auto expectedCounts = ReferenceCounts(text);
    // A part one byte longer than the text holds it uncut, giving the baseline that every cut must
    // reproduce exactly.
    const auto whole = KnowledgeExtract(text, text.size() + 1);
    for (size_t part : kPartSizes) {
        SCOPED_TRACE(name + ", parts of " + std::to_string(part));
        const auto result = KnowledgeExtract(text, part);
        EXPECT_EQ(result.found, expected);
        // Asserted rather than expected, so the loop below never indexes past either vector.
        ASSERT_EQ(result.records.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(result.records[i].address, expected[i]);
            EXPECT_EQ(Fields(result.records[i]), Fields(whole.records[i]));
            EXPECT_NE(result.records[i].seenIn, 0) << result.records[i].address;
        }
        EXPECT_EQ(CountsOf(result.records), expectedCounts);
    }
}

TEST(KnowledgeStream, AgreesWithTheReferenceOnGeneratedText) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const std::string text = testing::GeneratedText(seed, 60000);
        // Without any address the comparisons would pass on empty results and prove nothing.
        ASSERT_FALSE(reference::ExtractAddresses(text).empty());
        ExpectAgreesWithTheReference(text, "seed " + std::to_string(seed));
    }
}

TEST(KnowledgeStream, AgreesWithTheReferenceOnTheSamples) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(CORVINA_SAMPLES_DIR)) {
        ExpectAgreesWithTheReference(testing::ReadFile(entry.path().string()),
                                     entry.path().filename().string());
        ++files;
    }
    // Guards against passing on an empty samples directory.
    EXPECT_GT(files, 0u);
}

TEST(KnowledgeStream, CountsEveryPieceAndKeepsTheFirstSpellingAndOffset) {
    const std::string text =
        "To: Ann@Example.com\r\n\r\nann@example.COM, see x@y.cc.\r\n"
        "ANN@EXAMPLE.COM x@y.cc";
    for (size_t part : {size_t{1}, size_t{5}, text.size()}) {
        const auto records = KnowledgeExtract(text, part).records;
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].address, "Ann@Example.com");
        EXPECT_EQ(records[0].count, 3u);
        // "To: " is four bytes long, so the first spelling starts at offset 4; the later spellings
        // in other letter cases only raise the count to 3.
        EXPECT_EQ(records[0].firstOffset, 4u);
        EXPECT_EQ(records[0].firstFile, 0u);
        EXPECT_EQ(records[1].address, "x@y.cc");
        EXPECT_EQ(records[1].count, 2u);
        EXPECT_EQ(records[1].firstOffset, text.find("x@y.cc"));
    }
}

TEST(KnowledgeStream, AnOverlongPieceIsNoAddressAndNotCounted) {
    const std::string overlong = "x@" + std::string(kMaxPieceLength, 'y') + ".com";
    const std::string text = "a@b.cc " + overlong + " a@b.cc";
    for (size_t part : {size_t{7}, size_t{4096}, text.size()}) {
        const auto records = KnowledgeExtract(text, part).records;
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].count, 2u);
    }
}

}  // namespace
}  // namespace corvina
