/*
 * Checks IsValidEmailAddress and the kAddressPattern it is built on. A table of short candidates
 * pins down the grammar case by case, including forms it accepts that look loose. Hostile
 * candidates built by Filled reach kLongestDecidedCandidate bytes, and go past it. Each one is
 * first checked against PCRE2's interpreter compiled from the same pattern, so the expected answer
 * is the pattern's own. It is then checked against IsValidEmailAddress, which must neither throw
 * nor disagree. A last test calls it from four threads at once on deep candidates.
 */
#include "extract/address_validation.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <gtest/gtest.h>
#include <pcre2.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace corvina {
namespace {

// Pins the pattern's length and both of its ends, so any edit to the pattern text fails here
// before the grammar cases run.
TEST(AddressPattern, IsTheFixedText) {
    EXPECT_EQ(kAddressPattern.size(), 190u);
    EXPECT_TRUE(kAddressPattern.starts_with("^([a-zA-Z0-9_\\-])"));
    EXPECT_TRUE(kAddressPattern.ends_with("[0-9])\\])$"));
}

// One table row: name becomes the test name's suffix, candidate is matched as a whole, and valid
// is the expected answer.
struct ValidationCase {
    const char* name;
    std::string candidate;
    bool valid;
};

class IsValidEmailAddressTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(IsValidEmailAddressTest, MatchesTheWholeCandidate) {
    // The candidate is streamed on failure so the message shows which input disagreed.
    EXPECT_EQ(IsValidEmailAddress(GetParam().candidate), GetParam().valid) << GetParam().candidate;
}

// The table records what the pattern accepts, not a stricter mail grammar: a doubled or trailing
// dot in the local part, hyphens at a label's edges, and a bracket at only one end of the domain
// all pass. EmbeddedNul is built with an explicit length of 15, so the NUL and the x after it stay
// in the candidate; a plain literal would stop at the NUL. The name generator turns each name
// field into the test name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Grammar, IsValidEmailAddressTest,
    ::testing::Values(ValidationCase{"TwoLetterEnd", "a@example.cc", true},
                      ValidationCase{"OneLetterEnd", "a@example.c", false},
                      ValidationCase{"DigitInLastLabel", "a@example.c0m", false},
                      ValidationCase{"SingleLabel", "a@localhost", false},
                      ValidationCase{"LocalStartsWithDot", ".a@example.com", false},
                      ValidationCase{"LocalStartsWithHyphen", "-a@example.com", true},
                      ValidationCase{"LocalStartsWithUnderscore", "_a@example.com", true},
                      ValidationCase{"LocalDoubleDot", "a..b@example.com", true},
                      ValidationCase{"LocalEndsWithDot", "a.@example.com", true},
                      ValidationCase{"LocalWithPlus", "a+b@example.com", false},
                      ValidationCase{"LocalNonAscii", "j\xE9r\xF4me@example.com", false},
                      ValidationCase{"DomainDoubleDot", "a@example..com", false},
                      ValidationCase{"DomainUnderscore", "a@ex_ample.com", false},
                      ValidationCase{"DomainHyphenEdges", "a@-example-.com", true},
                      ValidationCase{"DomainEndsWithDot", "a@example.com.", false},
                      ValidationCase{"BracketedIp", "a@[192.168.0.1]", true},
                      ValidationCase{"BracketedIpOctet256", "a@[192.168.0.256]", false},
                      ValidationCase{"BracketedIpLeadingZero", "a@[192.168.01.1]", false},
                      ValidationCase{"BracketThenLetters", "a@[1.2.3.com", true},
                      ValidationCase{"LabelsThenOctetBracket", "a@host.example.25]", true},
                      ValidationCase{"UpperCaseDomain", "A@EXAMPLE.COM", true},
                      ValidationCase{"EmptyLocal", "@example.com", false},
                      ValidationCase{"TwoAts", "a@b@example.com", false},
                      ValidationCase{"Empty", "", false},
                      // "$" ends the whole candidate: a final line feed is not skipped over.
                      ValidationCase{"FinalLineFeed", "a@example.com\n", false},
                      ValidationCase{"EmbeddedNul", std::string("a@example.com\0x", 15), false}),
    [](const auto& info) { return std::string(info.param.name); });

// A second opinion on what the pattern means: PCRE2's interpreter without JIT,
// with limits no candidate here comes near.
bool InterpreterMatches(std::string_view candidate) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_DOLLAR_ENDONLY makes "$" match only at the very end of the subject, as the
    // FinalLineFeed row expects. The pattern's length is passed explicitly, so no terminating NUL
    // is needed.
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kAddressPattern.data()), kAddressPattern.size(),
                      PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    // Room for one pair of offsets is enough, since only whether a match exists is used.
    pcre2_match_data* data = pcre2_match_data_create(1, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    // All three limits are raised to their maximum so a deep candidate ends in a real match or
    // no-match rather than a limit error, which the check below would report.
    pcre2_set_heap_limit(context, UINT32_MAX);
    pcre2_set_match_limit(context, UINT32_MAX);
    pcre2_set_depth_limit(context, UINT32_MAX);
    // PCRE2_NO_JIT forces the interpreter. The subject's size is passed, so embedded NULs are part
    // of what is matched.
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(candidate.data()),
                               candidate.size(), 0, PCRE2_NO_JIT, data, context);
    // Everything is freed before the result is checked, so a failed expectation leaks nothing.
    pcre2_match_context_free(context);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    // Any negative code other than no-match, such as a limit or memory error, fails the test
    // rather than counting as a false answer.
    EXPECT_TRUE(rc >= 0 || rc == PCRE2_ERROR_NOMATCH) << "interpreter error " << rc;
    return rc >= 0;
}

// `head`, then as many `unit`s as fit, then `tail`; the local part ("x" at the
// start of every head) is padded with "a" to make exactly `length` bytes.
std::string Filled(std::string head, std::string_view unit, std::string_view tail,
                   size_t length = kLongestDecidedCandidate) {
    while (head.size() + unit.size() + tail.size() <= length) head += unit;
    // The loop stops once one more unit would push head plus tail past length, so once tail is
    // added the shortfall is less than one unit.
    head += tail;
    head.insert(1, length - head.size(), 'a');
    return head;
}

// Same shape as ValidationCase, but with its own PrintTo, so huge candidates print as a name and a
// size instead of their bytes.
struct HostileCase {
    const char* name;
    std::string candidate;
    bool valid;
};

// gtest finds this through argument-dependent lookup whenever it prints a parameter, as in failure
// messages.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name << " (" << c.candidate.size() << " bytes)";
}

class HostileCandidateTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileCandidateTest, IsDecidedByThePattern) {
    const HostileCase& c = GetParam();
    // The table is checked against the pattern first, so a wrong expectation is reported as such
    // and IsValidEmailAddress is not judged on it.
    ASSERT_EQ(InterpreterMatches(c.candidate), c.valid) << "the table disagrees with the pattern";
    // Starting from the wrong answer means a throwing call also fails the EXPECT_EQ below instead
    // of passing by accident.
    bool valid = !c.valid;
    EXPECT_NO_THROW(valid = IsValidEmailAddress(c.candidate));
    EXPECT_EQ(valid, c.valid);
}

// Candidates as long as the longest piece examined, shaped to make the match
// deep (thousands of domain labels) or long (one huge label or local part),
// valid and failing only at their very end.
INSTANTIATE_TEST_SUITE_P(
    LongestPieces, HostileCandidateTest,
    ::testing::Values(HostileCase{"LabelChain", Filled("x@", "b.", "cd"), true},
                      HostileCase{"LabelChainOneLetterEnd", Filled("x@", "b.", "c"), false},
                      HostileCase{"LabelChainDigitInEnd", Filled("x@", "b.", "c1"), false},
                      HostileCase{"LabelChainEndsWithDot", Filled("x@", "b.", ""), false},
                      HostileCase{"LabelChainEmptyLastLabel", Filled("x@", "b.", ".cd"), false},
                      HostileCase{"LabelChainEmptyFirstLabel", Filled("x@.", "b.", "cd"), false},
                      HostileCase{"LabelChainUnderscoreAtEnd", Filled("x@", "b.", "b_.cd"), false},
                      HostileCase{"LabelChainSecondAt", Filled("x@", "b.", "c@d.cd"), false},
                      HostileCase{"HyphenLabels", Filled("x@", "-.", "cd"), true},
                      HostileCase{"TwoLetterLabels", Filled("x@", "ab.", "cd"), true},
                      HostileCase{"DigitLabelsThenOctetBracket", Filled("x@", "1.", "255]"), true},
                      HostileCase{"DigitLabelsThenBadOctet", Filled("x@", "1.", "256]"), false},
                      HostileCase{"BracketThenLabelChain", Filled("x@[1.2.3.", "b.", "cd"), false},
                      HostileCase{"BracketOpensLabelChain", Filled("x@[", "b.", "cd"), false},
                      HostileCase{"BracketedIpAfterLongLocal", Filled("x", "a", "@[1.2.3.4]"),
                                  true},
                      HostileCase{"LongLocalThenLabelChain",
                                  Filled("x" + std::string(16000, 'a') + "@", "b.", "cd"), true},
                      HostileCase{"LocalOfDots", Filled("x", ".", "@b.cd"), true},
                      HostileCase{"LocalOfDotsNoDomainDot", Filled("x", ".", "@bcd"), false},
                      HostileCase{"LongLastLabel", Filled("x@b.", "c", ""), true},
                      HostileCase{"LongLastLabelDigitEnd", Filled("x@b.", "c", "1"), false},
                      HostileCase{"LongFirstLabel", Filled("x@", "c", ".cd"), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Past the longest piece the test still decides, only more slowly.
INSTANTIATE_TEST_SUITE_P(LongerThanAnyPiece, HostileCandidateTest,
                         ::testing::Values(HostileCase{"LabelChain",
                                                       Filled("x@", "b.", "cd", 100000), true},
                                           HostileCase{"LabelChainOneLetterEnd",
                                                       Filled("x@", "b.", "c", 100000), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Four threads each decide the same valid chain and its near-miss 50 times. Any wrong answer or
// exception bumps that thread's counter.
TEST(IsValidEmailAddress, DecidesDeepCandidatesOnSeveralThreadsAtOnce) {
    const std::string chain = Filled("x@", "b.", "cd");
    const std::string nearMiss = Filled("x@", "b.", "c");
    // One counter per thread, each written only by its own thread and read only after every join,
    // so no lock is needed.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int& count : wrong) {
        // count names a different element of wrong on each pass, and wrong is never resized while
        // the threads run.
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                try {
                    if (!IsValidEmailAddress(chain) || IsValidEmailAddress(nearMiss)) ++count;
                } catch (...) {
                    ++count;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Comparing the whole vector shows which thread went wrong.
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace corvina
