#include "extract/seen_addresses.h"

#include <gtest/gtest.h>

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
