#include "extract/address_stream.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

TEST(ExtractAddressesFromText, FindsAddress) {
    SeenAddressSet seen;
    EXPECT_EQ(ExtractAddressesFromText("Mail <Bob@Example.com>, bob@example.com.", seen),
              std::vector<std::string>{"Bob@Example.com"});
}

}  // namespace
}  // namespace corvina
