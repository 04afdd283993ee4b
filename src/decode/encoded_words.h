// The stretches of a header value written as encoded words ("=?charset?B?...?="
// and "=?charset?Q?...?="), cut into groups of a bounded number of words.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace corvina::decode {

struct EncodedWordGroup {
    // One or more encoded words and the white space between them, as written.
    std::string_view text;
    // The group continues the stretch of the group before it: their decoded
    // texts join with nothing between, as words separated only by white
    // space do.
    bool joinsPrevious = false;
};

// A long stretch is decoded in groups of this many words, so that no one
// decoding call copies more than a few kilobytes.
inline constexpr std::size_t kWordsPerGroup = 32;
// Decoding costs about a microsecond a word whatever the grouping: a field of
// hundreds of thousands of words (seen in junk mail) would cost more than the
// rest of its file. Words past this many in one field are not decoded; no
// real field comes near it.
inline constexpr std::size_t kMaxWordsPerField = 2000;

// The encoded words of the value, in order: each stretch of words separated
// by nothing but white space, cut into groups of at most `wordsPerGroup`,
// and no more than `maxWords` words in all. The text between the stretches
// is left out: the raw scan has read it.
std::vector<EncodedWordGroup> EncodedWordGroups(std::string_view value,
                                                std::size_t wordsPerGroup = kWordsPerGroup,
                                                std::size_t maxWords = kMaxWordsPerField);

}  // namespace corvina::decode
