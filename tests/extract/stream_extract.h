// Feeds a text to a fresh address stream in parts of a given size, for the
// tests and the fuzz target that hold the stream against the reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "extract/address_knowledge.h"
#include "extract/address_stream.h"
#include "extract/knowledge_stream.h"
#include "extract/seen_addresses.h"

namespace corvina::testing {

// The addresses of the text fed in parts of partSize bytes, and the end.
inline std::vector<std::string> StreamExtract(std::string_view text, size_t partSize) {
    SeenAddressSet seen;
    AddressStream stream(seen);
    std::vector<std::string> found;
    for (size_t at = 0; at < text.size(); at += partSize) {
        for (auto& address : stream.Feed(text.substr(at, partSize))) found.push_back(address);
    }
    for (auto& address : stream.Finish()) found.push_back(address);
    return found;
}

// What a knowledge stream makes of a text fed in parts of partSize bytes: the
// new addresses it reports and the records it gathers, as input 0.
struct KnowledgeResult {
    std::vector<std::string> found;
    std::vector<AddressRecord> records;
};

inline KnowledgeResult KnowledgeExtract(std::string_view text, size_t partSize) {
    SeenAddressSet seen;
    AddressKnowledge knowledge;
    KnowledgeStream stream(seen, knowledge, 0);
    KnowledgeResult result;
    for (size_t at = 0; at < text.size(); at += partSize) {
        for (auto& address : stream.Feed(text.substr(at, partSize)))
            result.found.push_back(address);
    }
    for (auto& address : stream.Finish()) result.found.push_back(address);
    result.records = knowledge.records();
    return result;
}

}  // namespace corvina::testing
