#include "extract/seen_addresses.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <stdexcept>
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

namespace corvina {
namespace {

// Keys are compared a word of eight bytes at a time, the last word of a length
// that is no multiple of eight overlapping the one before: a difference at any
// place of any length must tell, and a letter's case at any place must not.
TEST(SeenAddressSet, KeysDifferingAtAnyPlaceOfAnyLengthTell) {
    for (std::size_t length = 1; length <= 40; ++length) {
        std::string key;
        for (std::size_t i = 0; i < length; ++i) key += static_cast<char>('a' + i % 26);
        for (std::size_t place = 0; place < length; ++place) {
            std::string capital = key;
            capital[place] =
                static_cast<char>(std::toupper(static_cast<unsigned char>(key[place])));
            EXPECT_TRUE(detail::EqualsLowerCasedKey(capital, key.data()))
                << "length " << length << ", capital at " << place;
            std::string other = key;
            other[place] = '0';
            EXPECT_FALSE(detail::EqualsLowerCasedKey(other, key.data()))
                << "length " << length << ", other byte at " << place;
            // Lower-casing folds only A-Z: a byte a capital's distance away stays.
            other[place] = static_cast<char>(key[place] | 0x80);
            EXPECT_FALSE(detail::EqualsLowerCasedKey(other, key.data()))
                << "length " << length << ", high byte at " << place;
        }
        SeenAddressSet seen;
        EXPECT_TRUE(seen.Insert(key));
        std::string upper = key;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_FALSE(seen.Insert(upper)) << "length " << length;
    }
}

// The keys are kept in blocks: keys of every length, the longest the set takes
// among them, fill one block after another, and after a Clear the kept blocks
// take new keys in place of the old.
TEST(SeenAddressSet, KeepsKeysOfEveryLengthAcrossItsBlocks) {
    const std::size_t lengths[] = {3, 7, 8, 9, 30000, 65534, 40000, 3, 65534, 65534, 25, 64000};
    // A key of `fill` letters ending in its number, so that no two are alike.
    const auto key = [](std::size_t length, char fill, std::size_t number) {
        std::string text(length, fill);
        const std::string digits = std::to_string(number);
        text.replace(length - digits.size(), digits.size(), digits);
        return text;
    };
    SeenAddressSet seen;
    for (const char fill : {'a', 'b'}) {
        seen.Clear();
        for (std::size_t n = 0; n < 3 * std::size(lengths); ++n)
            ASSERT_TRUE(seen.Insert(key(lengths[n % std::size(lengths)], fill, n))) << n;
        for (std::size_t n = 0; n < 3 * std::size(lengths); ++n) {
            std::string capital = key(lengths[n % std::size(lengths)], fill, n);
            capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
            EXPECT_EQ(seen.IndexOf(capital), n) << "length " << capital.size();
        }
        EXPECT_FALSE(seen.Contains(key(lengths[4], fill == 'a' ? 'b' : 'a', 4)));
    }
    EXPECT_THROW(seen.Insert(std::string(65535, 'a')), std::length_error);
}

}  // namespace
}  // namespace corvina
