#include "extract/seen_addresses.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace corvina {
namespace {

TEST(SeenAddressSet, IgnoresAsciiLetterCaseOnly) {
    SeenAddressSet seen;
    EXPECT_TRUE(seen.Insert("Joe.Bloggs@Example.COM"));
    EXPECT_FALSE(seen.Insert("joe.bloggs@example.com"));
    EXPECT_FALSE(seen.Insert("JOE.BLOGGS@EXAMPLE.COM"));
    EXPECT_TRUE(seen.Insert("joe.bloggs@example.co"));
    // Only A-Z fold: a non-ASCII letter keeps its byte.
    EXPECT_TRUE(seen.Insert("\xC9@x.cc"));
    EXPECT_TRUE(seen.Insert("\xE9@x.cc"));
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace corvina

namespace corvina {
namespace {

TEST(SeenAddressSet, FindsEveryAddressAfterGrowing) {
    SeenAddressSet seen;
    const auto address = [](int i) {
        return "User" + std::to_string(i) + "@Host" + std::to_string(i % 97) + ".example";
    };
    for (int i = 0; i < 20000; ++i) ASSERT_TRUE(seen.Insert(address(i))) << i;
    for (int i = 0; i < 20000; ++i) {
        std::string upper = address(i);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(seen.Contains(upper)) << upper;
        EXPECT_EQ(seen.IndexOf(upper), static_cast<size_t>(i)) << upper;
        EXPECT_FALSE(seen.Insert(upper)) << upper;
    }
    EXPECT_FALSE(seen.Contains("user20000@host0.example"));
    EXPECT_EQ(seen.IndexOf("user20000@host0.example"), SeenAddressSet::npos);
    EXPECT_EQ(seen.size(), 20000u);
}

}  // namespace
}  // namespace corvina

namespace corvina {
namespace {

TEST(SeenAddressSet, FindOrAddAddsOnlyWhatItAdmits) {
    SeenAddressSet seen;
    const auto admitAll = [](std::string_view) { return true; };
    const auto refuseAll = [](std::string_view) { return false; };
    bool added = false;
    EXPECT_EQ(seen.FindOrAdd("a@b.cc", SeenAddressSet::Hash("a@b.cc"), refuseAll, added),
              SeenAddressSet::npos);
    EXPECT_FALSE(added);
    EXPECT_EQ(seen.size(), 0u);
    EXPECT_EQ(seen.FindOrAdd("a@b.cc", SeenAddressSet::Hash("a@b.cc"), admitAll, added), 0u);
    EXPECT_TRUE(added);
    EXPECT_EQ(seen.FindOrAdd("c@d.cc", SeenAddressSet::Hash("c@d.cc"), admitAll, added), 1u);
    EXPECT_TRUE(added);
    // Present: found whatever admit would say, and not added again.
    EXPECT_EQ(seen.FindOrAdd("A@B.CC", SeenAddressSet::Hash("A@B.CC"), refuseAll, added), 0u);
    EXPECT_FALSE(added);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.IndexOf("C@d.cc"), 1u);
}

}  // namespace
}  // namespace corvina
