// The one loop that reads a file chunk by chunk and feeds the address stream,
// or the stream that also gathers knowledge.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "address_stream.h"
#include "chunked_file_reader.h"
#include "knowledge_stream.h"

namespace corvina {

// The two parts of the loop that can fail.
enum class ReadStage {
    kRead,  // reading the next chunk
    kScan,  // scanning a chunk, or the piece still open at the end
};

// Where the loop sends what it finds, and how it runs the parts that can fail.
// The command line prints as it goes; the window numbers each part as a step.
class ReadSink {
  public:
    virtual ~ReadSink() = default;

    // Runs one part. Returns false when it failed and the rest of the file is
    // to be left (the sink has told the user). By default a failure propagates.
    virtual bool Attempt(ReadStage stage, const std::function<void()>& action);
    // Before each read: the window lets its message loop run here.
    virtual void BeforeRead() {}
    // The bytes of a chunk just read, before they are scanned; the command
    // line keeps them when it decodes the file after its raw scan.
    virtual void Read(std::string_view chunk) { (void)chunk; }
    // Now and then while the next part is not in yet, being read and scanned
    // on another thread (ParallelExtraction): the window stays responsive.
    virtual void Waiting() {}
    // The new addresses of the text read so far, in order. The text they
    // view lasts for the call only.
    virtual void Found(const std::vector<std::string_view>& addresses) = 0;
    // A chunk of this many bytes has been scanned.
    virtual void Scanned(std::size_t bytes) { (void)bytes; }
};

// Views of the texts, for ReadSink::Found.
std::vector<std::string_view> Views(const std::vector<std::string>& texts);

// Reads the rest of the file into the stream. A file that shrank since it was
// opened ends where its bytes end, and the piece open there is examined as at
// any other end. Returns true when the whole file was examined, false when a
// part failed and the sink chose to leave the file.
bool ReadAddresses(ChunkedFileReader& reader, AddressStream& stream, ReadSink& sink);
// The same loop feeding a stream that also gathers the run's knowledge.
bool ReadAddresses(ChunkedFileReader& reader, KnowledgeStream& stream, ReadSink& sink);

}  // namespace corvina
