#include "extract/domain_endings.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

TEST(HasKnownEnding, AnEndingOnTheListCounts) {
    const struct {
        const char* address;
        bool known;
    } cases[] = {
        {"jane@example.com", true},
        {"JANE@EXAMPLE.COM", true},  // the list is lower case; addresses need not be
        {"a@mail.example.co.uk", true},
        {"a@shop.co.za", true},               // "co.za" is listed although "za" alone is not
        {"a@shop.za", false},                 // and "shop.za" is not
        {"a@xn--80ak6aa92e.xn--p1ai", true},  // an internationalised top-level domain
        {"logo@2x.png", false},
        {"root@host.localdomain", false},
        {"printer@office.local", false},
        {"nas@home.lan", false},
        {"name@mail.gmai", false},
        {"x@[192.168.0.1]", true},  // an address literal
    };
    for (const auto& c : cases) EXPECT_EQ(HasKnownEnding(c.address), c.known) << c.address;
}

// The list's implicit rule "*" makes any unlisted top-level label a public
// suffix; without it only listed rules count. Its wildcard rules do count:
// "*.ck" makes every "NAME.ck" a suffix, and libpsl takes the wildcard's parent
// "ck" as one too, so even "www.ck", which the exception rule "!www.ck" makes
// no suffix, has a known ending.
TEST(HasKnownEnding, WildcardRulesCountTheImplicitStarRuleDoesNot) {
    EXPECT_TRUE(HasKnownEnding("a@shop.host.ck"));
    EXPECT_TRUE(HasKnownEnding("a@www.ck"));
    EXPECT_TRUE(HasKnownEnding("a@city.kawasaki.jp"));
    EXPECT_TRUE(HasKnownEnding("a@shop.anything.kawasaki.jp"));
    EXPECT_FALSE(HasKnownEnding("a@host.notatld"));
    EXPECT_FALSE(HasKnownEnding("a@ck.notatld"));
}

}  // namespace
}  // namespace corvina
