/*
 * Each read builds a fresh stream over the run's shared seen-address set: a plain AddressStream
 * without knowledge, else a KnowledgeStream that also records into the run's knowledge, so
 * addresses repeat across inputs only once.
 */
#include "extraction_run.h"

#include "address_stream.h"
#include "knowledge_stream.h"

namespace corvina {

bool ExtractionRun::ReadFile(ChunkedFileReader& reader, std::size_t inputIndex, ReadSink& sink) {
    if (!GathersKnowledge()) {
        AddressStream stream(seen_);
        return ReadAddresses(reader, stream, sink);
    }
    KnowledgeStream stream(seen_, knowledge_, inputIndex);
    return ReadAddresses(reader, stream, sink);
}

std::vector<std::string> ExtractionRun::ReadText(std::string_view text, std::size_t inputIndex,
                                                 const TextOrigin& origin) {
    std::vector<std::string> found;
    auto read = [&](auto& stream) {
        found = stream.Feed(text);
        // Finish examines the piece left open at the text's end; without it an address ending the
        // text would be lost.
        for (std::string& address : stream.Finish()) found.push_back(std::move(address));
    };
    if (!GathersKnowledge()) {
        AddressStream stream(seen_);
        read(stream);
    } else {
        KnowledgeStream stream(seen_, knowledge_, inputIndex, origin);
        read(stream);
    }
    return found;
}

void ExtractionRun::Reset() {
    // Replacing the set, not only the knowledge, makes earlier addresses count as new again.
    seen_ = SeenAddressSet();
    knowledge_.Clear();
}

}  // namespace corvina
