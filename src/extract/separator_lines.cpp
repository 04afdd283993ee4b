#include "separator_lines.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORVINA_AVX512_SEPARATOR_LINES 1
#endif

namespace corvina {
namespace {

constexpr char kBoundaryStart = '-';
constexpr char kMboxStart = 'F';

bool MayStartSeparator(char c) { return c == kBoundaryStart || c == kMboxStart; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

#if CORVINA_AVX512_SEPARATOR_LINES
const bool kHasAvx512 = (__builtin_cpu_init(), __builtin_cpu_supports("avx512bw"));
#endif

}  // namespace

const char* detail::NextLineEndBeforeMaybeSeparatorByBytes(const char* at, const char* end) {
    for (; at != end; ++at) {
        if (IsLineEnd(*at) && (at + 1 == end || MayStartSeparator(at[1]))) return at;
    }
    return end;
}

const char* detail::NextLineEndBeforeMaybeSeparatorSse2(const char* at, const char* end) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i hyphen = _mm_set1_epi8(kBoundaryStart);
    const __m128i capitalF = _mm_set1_epi8(kMboxStart);
    // Each step reads the sixteen bytes at `at` and those one further on.
    for (; end - at > 16; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
        const __m128i lineEnds =
            _mm_or_si128(_mm_cmpeq_epi8(here, lineFeed), _mm_cmpeq_epi8(here, carriageReturn));
        const __m128i starts =
            _mm_or_si128(_mm_cmpeq_epi8(next, hyphen), _mm_cmpeq_epi8(next, capitalF));
        const int hits = _mm_movemask_epi8(_mm_and_si128(lineEnds, starts));
        if (hits != 0) return at + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    return NextLineEndBeforeMaybeSeparatorByBytes(at, end);
}

#if CORVINA_AVX512_SEPARATOR_LINES

// Three compares a block: the line ends are found as the bytes from LF to CR,
// which takes in VT and FF as well (checked one by one where they meet a "-"
// or "F", which hardly ever happens), and each of the two separator bytes is
// compared only where the byte before is one of them, read with a second load
// one byte further on.
__attribute__((target("avx512bw"))) const char* detail::NextLineEndBeforeMaybeSeparatorAvx512(
    const char* at, const char* end) {
    const __m512i lineFeed = _mm512_set1_epi8('\n');
    const __m512i lineFeedToCarriageReturn = _mm512_set1_epi8('\r' - '\n');
    const __m512i hyphen = _mm512_set1_epi8(kBoundaryStart);
    const __m512i capitalF = _mm512_set1_epi8(kMboxStart);
    for (; end - at > 64; at += 64) {
        const __m512i block = _mm512_loadu_si512(at);
        const __m512i next = _mm512_loadu_si512(at + 1);
        const __mmask64 mayEndLines =
            _mm512_cmple_epu8_mask(_mm512_sub_epi8(block, lineFeed), lineFeedToCarriageReturn);
        std::uint64_t hits = _mm512_mask_cmpeq_epi8_mask(mayEndLines, next, hyphen) |
                             _mm512_mask_cmpeq_epi8_mask(mayEndLines, next, capitalF);
        for (; hits != 0; hits &= hits - 1) {
            const char* const hit = at + __builtin_ctzll(hits);
            if (IsLineEnd(*hit)) return hit;
        }
    }
    return NextLineEndBeforeMaybeSeparatorSse2(at, end);
}

bool detail::SupportsAvx512() { return kHasAvx512; }

#else

const char* detail::NextLineEndBeforeMaybeSeparatorAvx512(const char* at, const char* end) {
    return NextLineEndBeforeMaybeSeparatorSse2(at, end);
}

bool detail::SupportsAvx512() { return false; }

#endif

const char* detail::NextLineEndByBytes(const char* at, const char* end) {
    for (; at != end && !IsLineEnd(*at); ++at) {
    }
    return at;
}

// Looking for both line-end bytes at once never reads past the line's end
// for the one that is missing (a text of bare line feeds has no carriage
// return at all).
const char* detail::NextLineEndSse2(const char* at, const char* end) {
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; end - at >= 16; at += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int hits = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(here, lineFeed), _mm_cmpeq_epi8(here, carriageReturn)));
        if (hits != 0) return at + __builtin_ctz(static_cast<unsigned>(hits));
    }
#endif
    return NextLineEndByBytes(at, end);
}

#if CORVINA_AVX512_SEPARATOR_LINES
// Sixty-four bytes a step, the whole of most header lines.
__attribute__((target("avx512bw"))) const char* detail::NextLineEndAvx512(const char* at,
                                                                          const char* end) {
    const __m512i lineFeed = _mm512_set1_epi8('\n');
    const __m512i carriageReturn = _mm512_set1_epi8('\r');
    for (; end - at >= 64; at += 64) {
        const __m512i block = _mm512_loadu_si512(at);
        const std::uint64_t hits =
            _mm512_cmpeq_epi8_mask(block, lineFeed) | _mm512_cmpeq_epi8_mask(block, carriageReturn);
        if (hits != 0) return at + __builtin_ctzll(hits);
    }
    return NextLineEndSse2(at, end);
}
#else
const char* detail::NextLineEndAvx512(const char* at, const char* end) {
    return NextLineEndSse2(at, end);
}
#endif

const char* NextLineEnd(const char* at, const char* end) {
#if CORVINA_AVX512_SEPARATOR_LINES
    if (kHasAvx512) return detail::NextLineEndAvx512(at, end);
#endif
    return detail::NextLineEndSse2(at, end);
}

const char* NextLineEndBeforeMaybeSeparator(const char* at, const char* end) {
#if CORVINA_AVX512_SEPARATOR_LINES
    if (kHasAvx512) return detail::NextLineEndBeforeMaybeSeparatorAvx512(at, end);
#endif
    return detail::NextLineEndBeforeMaybeSeparatorSse2(at, end);
}

}  // namespace corvina
