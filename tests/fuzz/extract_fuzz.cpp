// Differential fuzz target: the streaming extractor, fed in parts of a size the
// input chooses, must find exactly what the reference finds in one go.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extract/reference_extractor.h"
#include "stream_extract.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t partSize = 1 + data[0] % 97;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto expected = corvina::reference::ExtractAddresses(text);
    const auto actual = corvina::testing::StreamExtract(text, partSize);
    if (actual != expected) {
        std::fprintf(stderr, "streaming (%zu addresses) and reference (%zu) differ\n",
                     actual.size(), expected.size());
        std::abort();
    }
    return 0;
}
