#include "extract/address_validation.h"

#include <gtest/gtest.h>

#include <string>

namespace corvina {
namespace {

TEST(AddressPattern, IsTheFixedText) {
    EXPECT_EQ(kAddressPattern.size(), 190u);
    EXPECT_TRUE(kAddressPattern.starts_with("^([a-zA-Z0-9_\\-])"));
    EXPECT_TRUE(kAddressPattern.ends_with("[0-9])\\])$"));
}

struct ValidationCase {
    const char* name;
    std::string candidate;
    bool valid;
};

class IsValidEmailAddressTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(IsValidEmailAddressTest, MatchesTheWholeCandidate) {
    EXPECT_EQ(IsValidEmailAddress(GetParam().candidate), GetParam().valid) << GetParam().candidate;
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, IsValidEmailAddressTest,
    ::testing::Values(
        ValidationCase{"TwoLetterEnd", "a@example.cc", true},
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

}  // namespace
}  // namespace corvina
