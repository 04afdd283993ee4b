#include "read_loop.h"

namespace corvina {

bool ReadSink::Attempt(ReadStage, const std::function<void()>& action) {
    action();
    return true;
}

bool ReadAddresses(ChunkedFileReader& reader, AddressStream& stream, ReadSink& sink) {
    std::vector<std::string> found;
    while (!reader.AtEnd()) {
        sink.BeforeRead();
        std::string_view chunk;
        if (!sink.Attempt(ReadStage::kRead, [&] { chunk = reader.ReadChunk(); })) return false;
        if (chunk.empty()) break;  // shrank to a chunk boundary: what was read is the whole file
        if (!sink.Attempt(ReadStage::kScan, [&] { found = stream.Feed(chunk); })) return false;
        sink.Found(found);
        sink.Scanned(chunk.size());
    }
    if (!sink.Attempt(ReadStage::kScan, [&] { found = stream.Finish(); })) return false;
    sink.Found(found);
    return true;
}

}  // namespace corvina
