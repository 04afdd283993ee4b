#include "valid_utf8.h"

namespace corvina::cli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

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

std::string ValidUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = SequenceLength(lead);
        if (length == 1) {
            text += bytes[i++];
            continue;
        }
        if (length == 0) {
            text += kReplacement;
            ++i;
            continue;
        }
        // The well-formed start of the sequence: on a bad byte, that start is
        // one ill-formed part and the bad byte is read afresh.
        std::size_t good = 1;
        while (good < length && i + good < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + good]);
            const bool fits = good == 1 ? SecondByteFits(lead, next) : next >= 0x80 && next <= 0xBF;
            if (!fits) break;
            ++good;
        }
        if (good == length) {
            text.append(bytes.substr(i, length));
            i += length;
        } else {
            text += kReplacement;
            i += good;
        }
    }
    return text;
}

}  // namespace corvina::cli
