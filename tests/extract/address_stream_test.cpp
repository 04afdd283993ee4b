/*
 * Tests AddressStream, which takes text in parts of any size and yields the addresses in it. It is
 * compared to reference::ExtractAddresses on generated text, on sample files, at cuts through an
 * address, around overlong pieces and around long domain-label chains. Further cases check the
 * three yield modes with a PieceListener, and ExtractAddressesFromText with a SeenAddressSet
 * shared across calls.
 */
#include "extract/address_stream.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "extract/reference_extractor.h"
#include "extract/scanner.h"
#include "file_contents.h"
#include "generated_text.h"
#include "stream_extract.h"

namespace corvina {
namespace {

using reference::ExtractAddresses;
using testing::GeneratedText;
using testing::StreamExtract;
using Addresses = std::vector<std::string>;

// Parts of one and two bytes cut at every place, and 7, 4096 and 32767 cut at odd places; 32767
// equals kMaxPieceLength, as the label-chain test asserts.
const size_t kPartSizes[] = {1, 2, 7, 4096, 32767};

TEST(AddressStream, EqualsTheReferenceForEveryPartSize) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Eight seeds of 60000 generated characters each, and every text must hold some address.
        const std::string text = GeneratedText(seed, 60000);
        const Addresses expected = ExtractAddresses(text);
        ASSERT_FALSE(expected.empty());
        for (size_t part : kPartSizes) {
            EXPECT_EQ(StreamExtract(text, part), expected) << "seed " << seed << ", part " << part;
        }
    }
}

TEST(AddressStream, EqualsTheReferenceOnTheSamples) {
    // Every file in the samples folder is read whole and compared for each part size; at least one
    // file must be there.
    const std::filesystem::path samples = CORVINA_SAMPLES_DIR;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(samples)) {
        const std::string text = testing::ReadFile(entry.path().string());
        const Addresses expected = ExtractAddresses(text);
        for (size_t part : kPartSizes) {
            EXPECT_EQ(StreamExtract(text, part), expected) << entry.path() << ", part " << part;
        }
        ++files;
    }
    EXPECT_GT(files, 0u);
}

TEST(AddressStream, ExaminesAPieceAcrossACutWhole) {
    // The first address starts at 32760, so parts of 4096 cut it after admin@mx, at 32768, and
    // parts of 32767 cut it after admin@m.
    const std::string text = std::string(32760, ' ') + "admin@mx.ancient-relay.org and i@126.com";
    for (size_t part : kPartSizes) {
        EXPECT_EQ(StreamExtract(text, part), (Addresses{"admin@mx.ancient-relay.org", "i@126.com"}))
            << "part " << part;
    }
}

TEST(AddressStream, SkipsOverlongPiecesWhateverTheCuts) {
    // Six characters over kMaxPieceLength, so it is skipped with nothing taken from it; longest
    // below is exactly kMaxPieceLength and is kept.
    const std::string overlong = "x@" + std::string(kMaxPieceLength, 'y') + ".com";
    const std::string text = "first@a.cc " + overlong + " last@b.cc";
    for (size_t part : kPartSizes) {
        EXPECT_EQ(StreamExtract(text, part), (Addresses{"first@a.cc", "last@b.cc"})) << part;
    }
    const std::string longest = std::string(kMaxPieceLength - 5, 'x') + "@b.cc";
    EXPECT_EQ(StreamExtract(longest + " ", 7), Addresses{longest});
}

// A stream that leaves the address test to its taker hands on the
// candidates, those the test turns down too, once each or with their
// repeats, and tells a listener of every piece with its index (in the set's
// order, or among every candidate handed on) and where it starts; the same
// pieces pass the prefilters in every mode.
TEST(AddressStream, LeavesTheAddressTestToItsTakerWhenAsked) {
    using Yield = AddressStream::Yield;
    const std::string text =
        "a@b.com user@host.c, x@1.2.3.4 A@B.COM. @example.com no-dot@host user@HOST.C";
    const struct {
        Yield yield;
        Addresses expected;
        std::vector<std::size_t> heardIndices;
    } cases[] = {
        {Yield::kNewAddresses, {"a@b.com"}, {0, 0}},
        {Yield::kNewCandidates,
         {"a@b.com", "user@host.c", "x@1.2.3.4", "@example.com"},
         {0, 1, 2, 0, 3, 1}},
        {Yield::kEveryCandidate,
         {"a@b.com", "user@host.c", "x@1.2.3.4", "A@B.COM", "@example.com", "user@HOST.C"},
         {0, 1, 2, 3, 4, 5}},
    };
    const std::vector<std::string> pieces = {"a@b.com", "user@host.c",  "x@1.2.3.4",
                                             "A@B.COM", "@example.com", "user@HOST.C"};
    struct Heard : PieceListener {
        std::vector<std::size_t> indices;
        std::vector<std::uint64_t> offsets;
        void Accepted(std::string_view, std::size_t index, std::uint64_t offset) override {
            indices.push_back(index);
            offsets.push_back(offset);
        }
    };
    for (const auto& c : cases) {
        // Parts of five characters cut most pieces; the whole text as one part is the uncut
        // baseline.
        for (const std::size_t part : {std::size_t{5}, text.size()}) {
            SeenAddressSet seen;
            AddressStream stream(seen, c.yield);
            FoundSpellings found;
            Heard heard;
            for (std::size_t at = 0; at < text.size(); at += part)
                stream.Feed(std::string_view(text).substr(at, part), found, heard);
            stream.Finish(found, heard);
            Addresses candidates;
            for (std::size_t i = 0; i < found.Count(); ++i) candidates.emplace_back(found.At(i));
            const std::string trace =
                std::to_string(static_cast<int>(c.yield)) + ", part " + std::to_string(part);
            EXPECT_EQ(candidates, c.expected) << trace;
            EXPECT_EQ(heard.indices, c.heardIndices) << trace;
            // Only the candidate modes hear all six pieces, so only they are checked for offsets
            // and set size.
            if (c.yield == Yield::kNewAddresses) continue;
            std::vector<std::uint64_t> starts;
            for (const std::string& piece : pieces) starts.push_back(text.find(piece));
            EXPECT_EQ(heard.offsets, starts) << trace;
            // kEveryCandidate leaves the seen set empty, while kNewCandidates stores its four
            // distinct candidates.
            EXPECT_EQ(seen.size(), c.yield == Yield::kEveryCandidate ? 0u : 4u) << trace;
        }
    }
}

std::string Repeated(std::string_view unit, size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += unit;
    return text;
}

// Pieces with thousands of domain labels make the deepest matches; each is
// decided on its own, and the addresses around them still come out.
TEST(AddressStream, FindsTheAddressesAroundLabelChains) {
    // The chain is 10004 characters long; the other two are 32767 each, which the asserts tie to
    // kMaxPieceLength.
    const std::string chain = "x@" + Repeated("b.", 5000) + "cd";
    const std::string longestChain = "xa@" + Repeated("b.", 16381) + "cd";
    const std::string longestNearMiss = "x@" + Repeated("b.", 16382) + "c";
    ASSERT_EQ(longestChain.size(), kMaxPieceLength);
    ASSERT_EQ(longestNearMiss.size(), kMaxPieceLength);
    const std::string text = "before@example.com " + chain + " middle@example.net " +
                             longestNearMiss + ", " + longestChain + "\r\nafter@example.org";
    const Addresses expected{"before@example.com", chain, "middle@example.net", longestChain,
                             "after@example.org"};
    // Parts run from one byte to the whole text, and the reference is checked on the same text.
    for (size_t part : {size_t{1}, size_t{4096}, size_t{32767}, text.size()}) {
        EXPECT_EQ(StreamExtract(text, part), expected) << "part " << part;
    }
    EXPECT_EQ(ExtractAddresses(text), expected);
}

struct TextCase {
    const char* name;
    std::string text;
    Addresses addresses;
};

class ExtractAddressesFromTextTest : public ::testing::TestWithParam<TextCase> {};

// The same expectations hold for the streaming function and for the reference.
TEST_P(ExtractAddressesFromTextTest, FindsNewAddressesInOrder) {
    SeenAddressSet seen;
    EXPECT_EQ(ExtractAddressesFromText(GetParam().text, seen), GetParam().addresses);
    EXPECT_EQ(ExtractAddresses(GetParam().text), GetParam().addresses) << "reference";
}

// The first spelling of an address is kept, one trailing dot is dropped and two spoil the address;
// a glued no-break space byte or a plus in the local part leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractAddressesFromTextTest,
    ::testing::Values(TextCase{"Empty", "", {}},
                      TextCase{
                          "FirstSpellingKept", "Bob@Ex.com bob@ex.com BOB@EX.COM", {"Bob@Ex.com"}},
                      TextCase{"OrderOfFirstOccurrence",
                               "b@x.cc a@x.cc b@x.cc c@x.cc",
                               {"b@x.cc", "a@x.cc", "c@x.cc"}},
                      TextCase{"TrailingDotDropped", "Mail joe@x.org.", {"joe@x.org"}},
                      TextCase{"TwoTrailingDots", "Mail joe@x.org..", {}},
                      TextCase{"DotOnlyAtTheEnd", "joe@localhost.", {}},
                      TextCase{"HeaderLine",
                               "To: \"Doe, Jane\" <Jane.Doe@Example.org>,\r\n\tjd@x.io",
                               {"Jane.Doe@Example.org", "jd@x.io"}},
                      TextCase{"NoBreakSpaceGlued", "joe@x.org\xA0next", {}},
                      TextCase{"PlusLocalPartRejected", "a+tag@x.org", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractAddressesFromText, SharesTheSeenSetAcrossTexts) {
    SeenAddressSet seen;
    EXPECT_EQ(ExtractAddressesFromText("a@x.cc", seen), Addresses{"a@x.cc"});
    EXPECT_EQ(ExtractAddressesFromText("A@X.CC b@x.cc", seen), Addresses{"b@x.cc"});
    SeenAddressSet freshRun;
    EXPECT_EQ(ExtractAddressesFromText("A@X.CC", freshRun), Addresses{"A@X.CC"});
}

}  // namespace
}  // namespace corvina
