/*
 * Removes doubled path separators. CollapseBackslashes keeps exactly two leading backslashes,
 * CollapseSlashes shrinks every run of slashes to one, and CollapseSeparators picks between them
 * by platform.
 */
#include "common/collapse_backslashes.h"

namespace corvina {
namespace {

// One left-to-right pass replacing each pair of separators by one.
std::string CollapsePairs(std::string_view path, char separator) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        out += path[i];
        // Only the second of a pair is skipped, so a run of three gives two: "a\\\b" becomes
        // "a\\b".
        if (path[i] == separator && i + 1 < path.size() && path[i + 1] == separator) ++i;
    }
    return out;
}

}  // namespace

std::string CollapseBackslashes(std::string_view path) {
    if (path.empty() || path[0] != '\\') return CollapsePairs(path, '\\');
    const std::size_t rest = path.find_first_not_of('\\');
    // A path made only of backslashes, even a single "\", becomes exactly two.
    if (rest == std::string_view::npos) return "\\\\";
    return "\\\\" + CollapsePairs(path.substr(rest), '\\');
}

std::string CollapseSlashes(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        // Comparing with the output rather than the input shrinks a whole run: "///" becomes "/".
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

std::string CollapseSeparators(std::string_view path) {
#if defined(_WIN32)
    return CollapseBackslashes(path);
#else
    return CollapseSlashes(path);
#endif
}

}  // namespace corvina
