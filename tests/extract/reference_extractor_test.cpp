/*
 * Tests the reference extractor one step at a time. FoldDelimiters turns delimiter bytes into
 * spaces in place. SplitCandidates cuts the folded text into pieces and keeps those holding both
 * '@' and '.'. Extractor adds the length limit, drops a trailing full stop and removes duplicates.
 * The byte-by-byte test ties the fold to IsPieceBoundary, so the stream's boundaries are checked
 * against the same byte set.
 */
#include "extract/reference_extractor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/scanner.h"

namespace corvina::reference {
namespace {

using Pieces = std::vector<std::string>;

// The stream's piece boundaries are the bytes the fold turns into spaces, tab and space.
TEST(FoldDelimiters, ReplacesExactlyTheFoldedCharactersBySpaces) {
    // Each of these bytes folds to one space. Tab and space are already split points, so they stay
    // as they are but still count as piece boundaries.
    const std::string folded = ",!\"#$%&'()*/:;<=>?[\\]^`{|}~\n\r";
    for (int code = 0; code < 256; ++code) {
        std::string text(1, static_cast<char>(code));
        const bool shouldFold = folded.find(static_cast<char>(code)) != std::string::npos;
        EXPECT_EQ(FoldDelimiters(text), shouldFold ? " " : std::string(1, static_cast<char>(code)))
            << "byte " << code;
        EXPECT_EQ(IsPieceBoundary(static_cast<unsigned char>(code)),
                  shouldFold || code == '\t' || code == ' ')
            << "byte " << code;
    }
}

// Example: '<' becomes a space, and so do '>', ';', CR and LF, giving four spaces. '+', '-', '.',
// '_', tab and the byte 0xA0 stay, so the length is unchanged.
TEST(FoldDelimiters, FoldsInPlaceAndKeepsTheLength) {
    std::string text = "<a@b.cc>;\r\n+-._\t\xA0";
    const std::string& result = FoldDelimiters(text);
    EXPECT_EQ(&result, &text);
    EXPECT_EQ(text, " a@b.cc    +-._\t\xA0");
}

struct SplitCase {
    const char* name;
    std::string text;
    Pieces candidates;
};

class SplitCandidatesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCandidatesTest, KeepsPiecesWithAtAndDot) {
    // A mutable copy is needed because FoldDelimiters folds its argument in place.
    std::string text = GetParam().text;
    EXPECT_EQ(SplitCandidates(FoldDelimiters(text)), GetParam().candidates);
}

// Each case's name becomes the test's name. A final full stop stays in the candidate, a piece of
// only '@' and '.' is kept because it holds both, and the byte 0xA0 is no split point, so it glues
// two words together.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SplitCandidatesTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"NoAt", std::string(5000, 'x') + ". y.z", {}},
        SplitCase{"Brackets",
                  "<a@b.cc> (c@d.ee) [e@f.gg] {g@h.ii} \"i@j.kk\" 'k@l.mm'",
                  {"a@b.cc", "c@d.ee", "e@f.gg", "g@h.ii", "i@j.kk", "k@l.mm"}},
        SplitCase{"FollowingPunctuation",
                  "a@b.cc, c@d.ee; e@f.gg: g@h.ii? i@j.kk!",
                  {"a@b.cc", "c@d.ee", "e@f.gg", "g@h.ii", "i@j.kk"}},
        SplitCase{"MailtoLink", "<a href=\"mailto:joe@x.org\">", {"joe@x.org"}},
        SplitCase{"HtmlEntities", "&lt;joe@x.org&gt;", {"joe@x.org"}},
        SplitCase{"NoBreakSpaceGlues", "joe@x.org\xA0word next", {"joe@x.org\xA0word"}},
        SplitCase{"PlusMinusUnderscoreStay", "a+b-c_d@e-f.gg", {"a+b-c_d@e-f.gg"}},
        SplitCase{"FullStopKept", "Write to joe@x.org.", {"joe@x.org."}},
        SplitCase{"AtWithoutDot", "joe@localhost x@y", {}},
        SplitCase{"OnlyAtAndDots", "@. .@", {"@.", ".@"}},
        SplitCase{
            "JoinedByCommaAndSemicolon", "a@b.cc,c@d.ee;e@f.gg", {"a@b.cc", "c@d.ee", "e@f.gg"}},
        SplitCase{"RepeatedThreeTimes", "a@b.cc a@b.cc\ta@b.cc", {"a@b.cc", "a@b.cc", "a@b.cc"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitCandidates, LineBreakKindsGiveTheSameCandidates) {
    const std::vector<std::string> breaks = {"\r", "\n", "\r\n", " "};
    for (const std::string& lineBreak : breaks) {
        // After the fold, CR and LF are both spaces, so a doubled break gives only empty pieces,
        // and the trailing "x" is dropped for lacking '@'.
        std::string text = "a@b.cc" + lineBreak + "c@d.ee" + lineBreak + lineBreak + "x";
        EXPECT_EQ(SplitCandidates(FoldDelimiters(text)), (Pieces{"a@b.cc", "c@d.ee"}))
            << "break of " << lineBreak.size() << " characters";
    }
}

TEST(SplitCandidates, SplitsUnfoldedTextAtItsOwnSplitPointsOnly) {
    // Without the fold, a lone line feed is no split point.
    EXPECT_EQ(SplitCandidates("a@b.cc\nc@d.ee\r\ne@f.gg\rg@h.ii\ti@j.kk k@l.mm"),
              (Pieces{"a@b.cc\nc@d.ee", "e@f.gg", "g@h.ii", "i@j.kk", "k@l.mm"}));
}

TEST(Extractor, KeepsOneRunAcrossTexts) {
    Extractor run;
    EXPECT_EQ(run.ExtractAddressesFromText("a@x.cc"), Pieces{"a@x.cc"});
    EXPECT_EQ(run.ExtractAddressesFromText("A@X.CC b@x.cc."), Pieces{"b@x.cc"});
    EXPECT_EQ(ExtractAddresses("A@X.CC"), Pieces{"A@X.CC"});
}

TEST(Extractor, SkipsCandidatesLongerThanTheLongestPiece) {
    // longest is exactly kMaxPieceLength bytes, and overlong is one byte more, so overlong is
    // skipped.
    const std::string longest = std::string(kMaxPieceLength - 5, 'x') + "@b.cc";
    const std::string overlong = "x" + longest;
    EXPECT_EQ(ExtractAddresses(overlong + " " + longest), Pieces{longest});
    // The limit holds for the piece as found, its final full stop included.
    EXPECT_EQ(ExtractAddresses(longest + "."), Pieces{});
}

}  // namespace
}  // namespace corvina::reference
