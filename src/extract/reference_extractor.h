// The plain extraction pipeline, one step after the other: fold the delimiters,
// split the text into candidates, clean and check each one, test it against the
// address pattern, keep the addresses not seen before. It is the yardstick of
// the streaming AddressStream: the differential tests, the fuzz target and the
// benchmarks hold the two side by side, and they must find the same addresses
// in the same order (and count the same pieces as addresses when the stream
// gathers knowledge). The programs themselves run the stream.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace corvina::reference {

// Replaces each folded character (kFoldedCharacters) by a space, in place; the
// length does not change. Returns the folded text.
std::string& FoldDelimiters(std::string& text);

// Cuts text at every CR LF, then every piece of that at every tab, then at
// every CR, then at every space, and keeps the pieces holding both "@" and ".",
// in text order. A piece that occurs several times is kept each time. Without
// the fold, a lone line feed is no split point.
std::vector<std::string> SplitCandidates(const std::string& text);

// Every candidate of the text that is an address, in text order, repeats
// included, each as cleaned for the address test.
std::vector<std::string> AcceptedCandidates(std::string text);

// One run over any number of texts: an address is new once per run, whatever
// the letter case of its later spellings.
class Extractor {
  public:
    // The addresses of the whole text that are new to the run, in text order,
    // spelled as found.
    std::vector<std::string> ExtractAddressesFromText(std::string text);

  private:
    std::set<std::string> seenKeys_;  // the addresses found so far, in lower case
};

// The addresses of one text, in a run of its own.
std::vector<std::string> ExtractAddresses(const std::string& text);

}  // namespace corvina::reference
