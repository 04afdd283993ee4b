#include "utf16_runs.h"

#include <cstring>

namespace corvina::decode {
namespace {

// The low byte of a character a run may hold. U+00FE and U+00FF are left
// out: their bytes are those of the byte-order marks, which would otherwise
// start a run one byte early.
bool IsRunCharacter(unsigned char c) {
    return (c >= 0x20 && c <= 0x7e) || c == '\t' || c == '\r' || c == '\n' ||
           (c >= 0xa0 && c <= 0xfd);
}

// The length in characters of the run that starts at `at`, its low byte at
// `at + low` and its zero byte at the other place of each pair.
std::size_t RunLength(std::string_view bytes, std::size_t at, std::size_t low) {
    std::size_t length = 0;
    for (std::size_t i = at; i + 1 < bytes.size(); i += 2, ++length) {
        const auto lowByte = static_cast<unsigned char>(bytes[i + low]);
        if (bytes[i + 1 - low] != 0 || !IsRunCharacter(lowByte)) break;
    }
    return length;
}

}  // namespace

std::vector<Utf16Run> FindUtf16Runs(std::string_view bytes) {
    std::vector<Utf16Run> runs;
    if (bytes.size() < 2 * kMinUtf16RunLength ||
        std::memchr(bytes.data(), 0, bytes.size()) == nullptr)
        return runs;
    std::size_t at = 0;
    while (at + 2 * kMinUtf16RunLength <= bytes.size()) {
        // Little-endian first: its first pair is a character then a zero.
        std::size_t low = 0;
        std::size_t length = RunLength(bytes, at, 0);
        if (length < kMinUtf16RunLength) {
            low = 1;
            length = RunLength(bytes, at, 1);
        }
        if (length < kMinUtf16RunLength) {
            ++at;
            continue;
        }
        Utf16Run run;
        run.offset = at;
        run.narrowed.resize(length);
        for (std::size_t i = 0; i < length; ++i) run.narrowed[i] = bytes[at + 2 * i + low];
        runs.push_back(std::move(run));
        at += 2 * length;
    }
    return runs;
}

}  // namespace corvina::decode
