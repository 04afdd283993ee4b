// Fuzz target for decoding: any bytes, as a file or behind a message header,
// go through the decoder and the engine; every decoded text must point back
// into the file it came from.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "decode/file_decoder.h"
#include "decode/gmime_library.h"
#include "extract/extraction_run.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Prefixes that send the bytes down the message and mbox paths.
const char* const kStarts[] = {
    "",
    "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n",
    "From a@example.com Mon Jan  1 00:00:00 2024\nContent-Transfer-Encoding: base64\n\n",
    "Subject: =?utf-8?q?",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static corvina::decode::GMimeLibrary gmime;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string bytes = kStarts[data[0] % std::size(kStarts)];
    bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);
    corvina::ExtractionRun run(corvina::ExtractionRun::Knowledge::kGather);
    run.ReadText(bytes, 0);
    for (const corvina::decode::DecodedText& text : corvina::decode::DecodeFile(bytes)) {
        const corvina::TextOrigin& origin = text.origin;
        if (origin.start > bytes.size()) Fail("a decoded text starts past the end of its file");
        if (origin.stride == 2 && origin.start + 2 * text.text.size() > bytes.size())
            Fail("a UTF-16 run ends past the end of its file");
        run.ReadText(text.text, 0, origin);
    }
    for (const corvina::AddressRecord& record : run.records())
        if (record.firstOffset >= bytes.size() || record.seenIn == 0)
            Fail("a record points outside its file or has no place");
    return 0;
}
