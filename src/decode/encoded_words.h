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

// Decoding a long stretch as a whole costs more than linear time; decoding it
// in groups of this many words keeps a header of thousands of words cheap.
inline constexpr std::size_t kWordsPerGroup = 32;

// The encoded words of the value, in order: each stretch of words separated
// by nothing but white space, cut into groups of at most `wordsPerGroup`.
// The text between the stretches is left out: the raw scan has read it.
std::vector<EncodedWordGroup> EncodedWordGroups(std::string_view value,
                                                std::size_t wordsPerGroup = kWordsPerGroup);

}  // namespace corvina::decode
