/*
 * Checks ScrambleText and UnscrambleText with one key. Each character's code is combined with the
 * key character at its position, the key repeating every eight characters, and sums over 255 wrap
 * by subtracting 255. A round trip restores any text without code 0.
 */
#include "common/scramble.h"

#include <gtest/gtest.h>

namespace corvina {
namespace {

constexpr std::string_view kKey = "marigold";

TEST(Scramble, RoundTripsEveryCodeFrom1To255AtEveryKeyPosition) {
    std::string text;
    // Eight rounds of codes 1 to 255: since 255 leaves 7 over the eight-letter key, each round
    // starts at a different key position, so every code meets each key character.
    for (int round = 0; round < 8; ++round) {
        for (int code = 1; code <= 255; ++code) text.push_back(static_cast<char>(code));
    }
    const std::string scrambled = ScrambleText(text, kKey);
    EXPECT_EQ(scrambled.size(), text.size());
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(UnscrambleText(scrambled, kKey), text);
}

TEST(Scramble, CombinesCodesAndWrapsBySubtracting255) {
    const struct {
        std::string plain;
        std::string scrambled;
    } cases[] = {
        {"", ""},
        {"A", std::string(1, static_cast<char>('A' + 'm'))},           // 65 + 109 = 174
        {"\xC8", std::string(1, static_cast<char>(200 + 'm' - 255))},  // 309 wraps to 54
        {"\xFF", std::string(1, static_cast<char>(255 + 'm' - 255))},  // 364 wraps to 109
        // The ninth character meets the key's first character again.
        {"aaaaaaaaa", ScrambleText("aaaaaaaa", kKey) + ScrambleText("a", kKey)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrambleText(c.plain, kKey), c.scrambled) << c.plain;
        EXPECT_EQ(UnscrambleText(c.scrambled, kKey), c.plain) << c.plain;
    }
}

// Code 0 scrambles to 109 with 'm', just as 255 does, so unscrambling can give back only one of
// them, and it gives 255.
TEST(Scramble, CodeZeroComesBackAs255) {
    EXPECT_EQ(UnscrambleText(ScrambleText(std::string(1, '\0'), kKey), kKey), "\xFF");
}

TEST(Scramble, KeepsUtf8PathsIntact) {
    const std::string path =
        "/opt/corvina/Samples/Caf\xC3\xA9 \xE2\x82\xAC|/x/\xF0\x9F\x93\xA7.eml";
    EXPECT_EQ(UnscrambleText(ScrambleText(path, kKey), kKey), path);
}

TEST(Scramble, YieldsOncePerCharacter) {
    int yields = 0;
    const auto countYield = [&yields] { ++yields; };
    const std::string scrambled = ScrambleText("abcde", kKey, countYield);
    EXPECT_EQ(yields, 5);
    UnscrambleText(scrambled, kKey, countYield);
    EXPECT_EQ(yields, 10);
}

}  // namespace
}  // namespace corvina
