// Differential fuzz target: the streaming extractor, fed in parts of a size the
// input chooses, must find exactly what the reference finds in one go; so must
// the stream that gathers knowledge, whose records must not depend on the cuts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extract/reference_extractor.h"
#include "stream_extract.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool SameRecords(const std::vector<corvina::AddressRecord>& a,
                 const std::vector<corvina::AddressRecord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].address != b[i].address || a[i].count != b[i].count ||
            a[i].firstOffset != b[i].firstOffset || a[i].seenIn != b[i].seenIn || a[i].seenIn == 0)
            return false;
    }
    return true;
}

}  // namespace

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
    const auto gathered = corvina::testing::KnowledgeExtract(text, partSize);
    if (gathered.found != expected) Fail("the stream gathering knowledge found other addresses");
    std::uint64_t pieces = 0;
    for (const auto& record : gathered.records) pieces += record.count;
    if (pieces != corvina::reference::AcceptedCandidates(text).size()) {
        Fail("the counts differ from the reference's accepted candidates");
    }
    const auto whole = corvina::testing::KnowledgeExtract(text, text.size() + 1);
    if (!SameRecords(gathered.records, whole.records)) Fail("the records depend on the cuts");
    return 0;
}
