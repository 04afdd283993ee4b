#include "extract/piece_bounds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace corvina {
namespace {

using detail::AfterLastBoundaryByBytes;
using detail::FirstBoundaryByBytes;

// Every span [begin, end) of the text, so that blocks of 32 bytes fall at
// every alignment and the tails shorter than a block are tried too.
void ExpectBothSearchesAgreeOnEverySpan(const std::string& text) {
    const char* const data = text.data();
    for (std::size_t begin = 0; begin <= text.size(); ++begin) {
        for (std::size_t end = begin; end <= text.size(); ++end) {
            ASSERT_EQ(FirstBoundary(data + begin, data + end),
                      FirstBoundaryByBytes(data + begin, data + end))
                << "first boundary in [" << begin << ", " << end << ")";
            ASSERT_EQ(AfterLastBoundary(data + begin, data + end),
                      AfterLastBoundaryByBytes(data + begin, data + end))
                << "last boundary in [" << begin << ", " << end << ")";
        }
    }
}

TEST(PieceBounds, EveryByteValueIsTakenForWhatItIs) {
    // One byte of each value amid letters, where a block of 32 bytes reaches
    // it from either side.
    for (int value = 0; value < 256; ++value) {
        std::string text(80, 'a');
        text[40] = static_cast<char>(value);
        const bool boundary = IsPieceBoundary(static_cast<unsigned char>(value));
        const char* const data = text.data();
        EXPECT_EQ(FirstBoundary(data, data + text.size()), boundary ? data + 40 : data + 80)
            << "byte " << value;
        EXPECT_EQ(AfterLastBoundary(data, data + text.size()), boundary ? data + 41 : data)
            << "byte " << value;
    }
}

TEST(PieceBounds, AgreeWithTheByteSearchOnEverySpan) {
    std::mt19937 random(7);
    const std::string mailLike = "To: Ann <ann.lee@mail.example.org>, bob@x.io\r\n\tbody text (";
    for (const double boundaryShare : {0.0, 0.02, 0.3, 1.0}) {
        std::bernoulli_distribution isBoundary(boundaryShare);
        std::uniform_int_distribution<std::size_t> pick(0, mailLike.size() - 1);
        std::string text;
        while (text.size() < 100) {
            const char c = mailLike[pick(random)];
            if (IsPieceBoundary(static_cast<unsigned char>(c)) == isBoundary(random)) text += c;
        }
        SCOPED_TRACE(boundaryShare);
        ExpectBothSearchesAgreeOnEverySpan(text);
    }
}

TEST(PieceBounds, HighBytesEndNoPiece) {
    // Bytes from 0x80 up fall outside both nibble tables' sixteen entries.
    std::string text;
    for (int value = 0x80; value < 0x100; ++value) text += static_cast<char>(value);
    ExpectBothSearchesAgreeOnEverySpan(text);
    EXPECT_EQ(FirstBoundary(text.data(), text.data() + text.size()), text.data() + text.size());
}

}  // namespace
}  // namespace corvina
