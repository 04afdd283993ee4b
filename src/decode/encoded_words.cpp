/*
 * Finds encoded words in a header value and groups them. EncodedWordLength recognises one word at
 * a position. EncodedWordGroups searches for "=?", skips starts that are not words, and gathers
 * each stretch of words separated only by white space into groups of at most wordsPerGroup. Every
 * group after a stretch's first is marked as joining the previous one, and the scan stops once
 * maxWords words are taken.
 */
#include "encoded_words.h"

namespace corvina::decode {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the encoded word at the start of `text`, 0 when none starts
// there: "=?", a charset, "?", B or Q, "?", text without "?" or white space, "?=".
std::size_t EncodedWordLength(std::string_view text) {
    if (!text.starts_with("=?")) return 0;
    std::size_t at = 2;
    const std::size_t charsetStart = at;
    while (at < text.size() && text[at] != '?' && !IsSpace(text[at])) ++at;
    if (at == charsetStart || at + 3 > text.size() || text[at] != '?') return 0;
    const char encoding = text[at + 1];
    // The encoding letter is accepted in either case.
    if (encoding != 'B' && encoding != 'b' && encoding != 'Q' && encoding != 'q') return 0;
    if (text[at + 2] != '?') return 0;
    at += 3;
    while (at < text.size() && text[at] != '?' && !IsSpace(text[at])) ++at;
    if (at + 1 >= text.size() || text[at] != '?' || text[at + 1] != '=') return 0;
    return at + 2;
}

}  // namespace

std::vector<EncodedWordGroup> EncodedWordGroups(std::string_view value, std::size_t wordsPerGroup,
                                                std::size_t maxWords) {
    std::vector<EncodedWordGroup> groups;
    // Zero is raised to one so that each group still holds a bounded number of words.
    if (wordsPerGroup == 0) wordsPerGroup = 1;
    std::size_t wordsLeft = maxWords;
    std::size_t at = value.find("=?");
    while (at != std::string_view::npos && wordsLeft > 0) {
        std::size_t length = EncodedWordLength(value.substr(at));
        if (length == 0) {
            // Resumes after this "=?", so "=?=?x?B?QQ==?=" still finds the word starting at offset
            // 2.
            at = value.find("=?", at + 2);
            continue;
        }
        // A stretch: words with only white space (or nothing) between them.
        bool joins = false;
        while (length > 0 && wordsLeft > 0) {
            const std::size_t groupStart = at;
            std::size_t groupEnd = at + length;
            std::size_t words = 1;
            --wordsLeft;
            at = groupEnd;
            for (;;) {
                std::size_t next = at;
                while (next < value.size() && IsSpace(value[next])) ++next;
                length = EncodedWordLength(value.substr(next));
                if (length == 0) break;
                at = next;
                // When the group is full or the budget is spent, `at` stays on the next word and
                // `length` keeps its size, so the outer loop starts a new joining group there or
                // stops at zero words left.
                if (words == wordsPerGroup || wordsLeft == 0) break;
                groupEnd = at + length;
                at = groupEnd;
                ++words;
                --wordsLeft;
                length = 0;
            }
            // Example: "=?a?Q?x?= =?a?Q?y?= z" with one word per group gives two groups, and the
            // second joins the first.
            groups.push_back({value.substr(groupStart, groupEnd - groupStart), joins});
            joins = true;
        }
        // `at` is at the end of the stretch's last word, because the white space after it was only
        // looked ahead over.
        at = value.find("=?", at);
    }
    return groups;
}

}  // namespace corvina::decode
