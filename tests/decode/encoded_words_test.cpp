/*
 * Tests EncodedWordGroups. It finds stretches of encoded words joined only by white space and cuts
 * each stretch into groups of at most wordsPerGroup words. Every group after a stretch's first is
 * marked as joining the previous one, and no words are taken after maxWords in the whole field.
 */
#include "decode/encoded_words.h"

#include <gtest/gtest.h>

namespace corvina::decode {
namespace {

struct Group {
    std::string text;
    bool joinsPrevious;
    bool operator==(const Group&) const = default;
};

// Turns the groups into comparable values; the defaults are the library's own limits.
std::vector<Group> Groups(std::string_view value, std::size_t wordsPerGroup = kWordsPerGroup,
                          std::size_t maxWords = kMaxWordsPerField) {
    std::vector<Group> groups;
    for (const EncodedWordGroup& group : EncodedWordGroups(value, wordsPerGroup, maxWords))
        groups.push_back({std::string(group.text), group.joinsPrevious});
    return groups;
}

TEST(EncodedWordGroups, KeepsTheStretchesOfWordsAndLeavesTheRest) {
    const struct {
        const char* value;
        std::vector<Group> groups;
    } cases[] = {
        {" plain value <a@example.com>", {}},
        {" =?utf-8?q?Jane?= <a@example.com>", {{"=?utf-8?q?Jane?=", false}}},
        // Words separated by white space, folded lines included, form one stretch.
        {" =?utf-8?q?jane?=\r\n =?utf-8?B?QGV4YW1wbGUuY29t?= x",
         {{"=?utf-8?q?jane?=\r\n =?utf-8?B?QGV4YW1wbGUuY29t?=", false}}},
        {"=?utf-8?q?a?==?utf-8?q?b?=", {{"=?utf-8?q?a?==?utf-8?q?b?=", false}}},
        {"=?utf-8?q?a?= and =?utf-8?q?b?=", {{"=?utf-8?q?a?=", false}, {"=?utf-8?q?b?=", false}}},
        // Not encoded words: no encoding letter, a space inside, no end.
        {"=?utf-8?x?a?= =?utf-8?q?a b?= =?utf-8?q?open", {}},
        {"=?=?utf-8?q?a?=", {{"=?utf-8?q?a?=", false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Groups(c.value), c.groups) << c.value;
}

TEST(EncodedWordGroups, CutsALongStretchIntoJoinedGroups) {
    // With two words a group, the five-word stretch becomes groups of 2, 2 and 1 words, the later
    // two joined; the word after x starts a new stretch.
    EXPECT_EQ(Groups("=?a?q?1?= =?a?q?2?= =?a?q?3?= =?a?q?4?= =?a?q?5?= x =?a?q?6?=", 2),
              (std::vector<Group>{{"=?a?q?1?= =?a?q?2?=", false},
                                  {"=?a?q?3?= =?a?q?4?=", true},
                                  {"=?a?q?5?=", true},
                                  {"=?a?q?6?=", false}}));
}

TEST(EncodedWordGroups, StopsAtTheCapOfWordsInOneField) {
    // A cap of three words gives one full group and a joined single word, and everything after it,
    // word 4 included, is dropped.
    EXPECT_EQ(Groups("=?a?q?1?= =?a?q?2?= =?a?q?3?= x =?a?q?4?=", 2, 3),
              (std::vector<Group>{{"=?a?q?1?= =?a?q?2?=", false}, {"=?a?q?3?=", true}}));
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "=?utf-8?q?w?= ";
    const auto groups = EncodedWordGroups(many);
    ASSERT_EQ(groups.size(), (kMaxWordsPerField + kWordsPerGroup - 1) / kWordsPerGroup);
    EXPECT_FALSE(groups.front().joinsPrevious);
    EXPECT_TRUE(groups.back().joinsPrevious);
}

}  // namespace
}  // namespace corvina::decode
