#include "extract/separator_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace corvina {
namespace {

using Search = const char* (*)(const char*, const char*);

// The block searches this processor can run, each beside the byte search.
std::vector<std::pair<const char*, Search>> BlockSearches() {
    std::vector<std::pair<const char*, Search>> searches = {
        {"as chosen", NextLineEndBeforeMaybeSeparator},
        {"sse2", detail::NextLineEndBeforeMaybeSeparatorSse2},
    };
    if (detail::SupportsAvx512())
        searches.emplace_back("avx512", detail::NextLineEndBeforeMaybeSeparatorAvx512);
    return searches;
}

// Every span [begin, end) of texts of 150 bytes, so that blocks of 16 and 64
// bytes fall at every alignment: a line end as a block's last byte and its
// "-" or "F" as the next block's first among them, and the tails. VT and FF,
// the control bytes between LF and CR, end no line.
TEST(SeparatorLines, BlockSearchesAgreeWithTheByteSearchOnEverySpan) {
    std::mt19937 random(11);
    const std::string bytes = "\r\n-F\v\f";
    for (const double lineShare : {0.02, 0.1, 0.5}) {
        std::bernoulli_distribution special(lineShare);
        std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
        std::string text;
        while (text.size() < 150) text += special(random) ? bytes[pick(random)] : 'x';
        const char* const data = text.data();
        for (const auto& [name, search] : BlockSearches()) {
            SCOPED_TRACE(::testing::Message() << name << ", share " << lineShare);
            for (std::size_t begin = 0; begin <= text.size(); ++begin) {
                for (std::size_t end = begin; end <= text.size(); ++end) {
                    ASSERT_EQ(
                        search(data + begin, data + end),
                        detail::NextLineEndBeforeMaybeSeparatorByBytes(data + begin, data + end))
                        << "in [" << begin << ", " << end << ")";
                }
            }
        }
    }
}

// The line-end searches, on texts of bare line feeds, bare carriage returns,
// both and neither, over every span, so that the end of their steps falls on
// each byte and on either side of every line end.
TEST(SeparatorLines, LineEndSearchesAgreeWithTheByteSearchOnEverySpan) {
    std::vector<std::pair<const char*, Search>> searches = {{"as chosen", NextLineEnd},
                                                            {"sse2", detail::NextLineEndSse2}};
    if (detail::SupportsAvx512()) searches.emplace_back("avx512", detail::NextLineEndAvx512);
    std::mt19937 random(12);
    for (const std::string lineEnds : {"\n", "\r", "\r\n", ""}) {
        std::bernoulli_distribution lineEnd(0.04);
        std::string text;
        while (text.size() < 150) {
            text += lineEnd(random) && !lineEnds.empty() ? lineEnds : std::string("x");
        }
        const char* const data = text.data();
        for (const auto& [name, search] : searches) {
            for (std::size_t begin = 0; begin <= text.size(); ++begin) {
                for (std::size_t end = begin; end <= text.size(); ++end) {
                    ASSERT_EQ(search(data + begin, data + end),
                              detail::NextLineEndByBytes(data + begin, data + end))
                        << name << ", " << ::testing::PrintToString(lineEnds) << " in [" << begin
                        << ", " << end << ")";
                }
            }
        }
    }
}

// One line end before a separator's first byte amid plain text, at every
// place from several starts: before it, a block's last byte, and after it.
TEST(SeparatorLines, FindTheOneLineEndWhereverItIs) {
    for (const char* pair : {"\nF", "\r-", "\n-"}) {
        for (std::size_t place = 0; place + 2 <= 200; ++place) {
            std::string text(200, 'x');
            text.replace(place, 2, pair);
            const char* const data = text.data();
            for (const auto& [name, search] : BlockSearches()) {
                for (std::size_t begin : {0, 1, 15, 17, 63, 65}) {
                    const char* const expected = begin <= place ? data + place : data + 200;
                    ASSERT_EQ(search(data + begin, data + text.size()), expected)
                        << name << ", " << ::testing::PrintToString(std::string(pair)) << " at "
                        << place << ", from " << begin;
                }
            }
        }
    }
}

}  // namespace
}  // namespace corvina
