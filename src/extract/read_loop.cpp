/*
 * Runs the read-and-scan loop over a file for either stream kind and sends each chunk, its new
 * addresses and its size to the sink. Reading and scanning are wrapped in the sink's Attempt, so a
 * sink can report a failure and leave the file.
 */
#include "read_loop.h"

namespace corvina {

// Runs the part directly, so any exception it throws reaches the caller and the loop never sees
// false.
bool ReadSink::Attempt(ReadStage, const std::function<void()>& action) {
    action();
    return true;
}

std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
    return std::vector<std::string_view>(texts.begin(), texts.end());
}

namespace {

template <typename Stream>
bool ReadInto(ChunkedFileReader& reader, Stream& stream, ReadSink& sink) {
    std::vector<std::string> found;
    while (!reader.AtEnd()) {
        sink.BeforeRead();
        std::string_view chunk;
        if (!sink.Attempt(ReadStage::kRead, [&] { chunk = reader.ReadChunk(); })) return false;
        if (chunk.empty()) break;  // shrank to a chunk boundary: what was read is the whole file
        sink.Read(chunk);
        if (!sink.Attempt(ReadStage::kScan, [&] { found = stream.Feed(chunk); })) return false;
        sink.Found(Views(found));
        sink.Scanned(chunk.size());
    }
    if (!sink.Attempt(ReadStage::kScan, [&] { found = stream.Finish(); })) return false;
    sink.Found(Views(found));
    return true;
}

}  // namespace

bool ReadAddresses(ChunkedFileReader& reader, AddressStream& stream, ReadSink& sink) {
    return ReadInto(reader, stream, sink);
}

bool ReadAddresses(ChunkedFileReader& reader, KnowledgeStream& stream, ReadSink& sink) {
    return ReadInto(reader, stream, sink);
}

}  // namespace corvina
