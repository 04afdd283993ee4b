#include "common/utf8.h"

namespace corvina {
namespace {

// How many bytes a sequence starting with `lead` has, 0 for a byte that
// cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The range the second byte must fall in: narrower after the leads whose
// sequences could otherwise be overlong, surrogates or beyond U+10FFFF.
bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0 && second <= 0xBF;
        case 0xED:
            return second >= 0x80 && second <= 0x9F;
        case 0xF0:
            return second >= 0x90 && second <= 0xBF;
        case 0xF4:
            return second >= 0x80 && second <= 0x8F;
        default:
            return second >= 0x80 && second <= 0xBF;
    }
}

}  // namespace

Utf8Character DecodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = SequenceLength(lead);
    if (length == 0) return {0, 0, 1};
    if (length == 1) return {lead, 1, 0};
    char32_t value = lead & (0xFF >> (length + 1));
    std::size_t good = 1;
    while (good < length && at + good < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + good]);
        const bool fits = good == 1 ? SecondByteFits(lead, next) : next >= 0x80 && next <= 0xBF;
        if (!fits) break;
        value = (value << 6) | (next & 0x3F);
        ++good;
    }
    if (good < length) return {0, 0, good};
    return {value, length, 0};
}

}  // namespace corvina
