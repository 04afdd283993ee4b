/*
 * Holds the rules every FileSystem shares: a default FindOpenableFiles built from FindFiles,
 * CanOpenFile and Attributes, the Windows-style wildcard match, and the name order listings are
 * sorted by. Case folding touches only ASCII letters; other bytes compare as they are.
 */
#include "platform/file_system.h"

#include <algorithm>

namespace corvina {
namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Upper case, as NTFS orders a folder's names ("_" after the letters).
unsigned char UpperByte(char c) {
    // Folding to upper rather than lower case puts "_" after the letters, so "azb" sorts before
    // "a_b".
    return static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
}

bool UpperLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return UpperByte(x) < UpperByte(y); });
}

}  // namespace

FileSystemError::FileSystemError(Kind kind, std::string path, std::string reason)
    : std::runtime_error(path + ": " + reason),
      kind_(kind),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

bool FileSystem::IsFolder(const std::string& path) const {
    const std::optional<std::uint32_t> bits = Attributes(path);
    return bits && (*bits & attr::kDirectory);
}

std::vector<OpenableFile> FileSystem::FindOpenableFiles(const std::string& folder,
                                                        std::string_view pattern) const {
    std::vector<OpenableFile> files;
    for (std::string& name : FindFiles(folder, pattern)) {
        const std::string path = folder + name;
        if (!CanOpenFile(path)) continue;
        const std::optional<std::uint32_t> bits = Attributes(path);
        std::optional<bool> hiddenArchive;
        // When the attributes cannot be read, hiddenArchive stays empty rather than false.
        if (bits) hiddenArchive = *bits == attr::kHiddenArchive;
        files.push_back({std::move(name), hiddenArchive});
    }
    return files;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") return true;  // Windows: every name, with or without a dot
    // Iterative glob with one backtrack point: linear in practice, no recursion.
    std::size_t n = 0, p = 0;
    // starP is the last "*" seen, and starN is the name position that star is assumed to stretch
    // to. On a mismatch, the match retries with that star taking one more character.
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // For example, "ab.eml" against "*.eml": "." fails on "a", so the star takes "a", then
            // "ab", and then ".eml" matches to the end.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool NameLess(std::string_view a, std::string_view b) {
    if (UpperLess(a, b)) return true;
    if (UpperLess(b, a)) return false;
    // Names equal but for case, such as "ABC" and "abc", fall back to the raw bytes, which puts
    // "ABC" first.
    return a < b;
}

}  // namespace corvina
