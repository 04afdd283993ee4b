// Finding address candidates in text: the delimiter fold and the split into pieces.
#pragma once

#include <string>
#include <vector>

namespace corvina {

// Replaces each of the 27 folded punctuation characters, line feed and carriage
// return by a space, in place; returns the folded text.
std::string& FoldDelimiters(std::string& text);

// Cuts text at CR LF, tab, CR and space and keeps the pieces holding both "@" and ".".
std::vector<std::string> SplitCandidates(const std::string& text);

// True for every byte that ends a piece once the text is folded and split:
// the folded characters, tab and space.
bool IsPieceBoundary(unsigned char byte);

}  // namespace corvina
