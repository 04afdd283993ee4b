/*
 * Finds the nearest piece boundaries in a span with the same answers as the byte-by-byte searches,
 * but on AVX2 processors it tests 32 bytes per step. At compile time the 256-entry boundary table
 * is recast into two 16-entry tables, one indexed by a byte's high half and one by its low half,
 * and a static_assert checks them against the table. The AVX2 searches look up each half with a
 * byte shuffle and pass any remainder shorter than a block to the byte searches. Whether AVX2 is
 * used is settled once, at program start.
 */
#include "piece_bounds.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define CORVINA_AVX2_BOUNDARIES 1
#endif

namespace corvina {
namespace {

// A byte is a boundary when the bits its high half picks from one table and
// its low half picks from the other have one in common: each distinct set of
// low halves that some high half pairs with gets one bit. The boundary set is
// small enough for eight bits; the check below proves the tables exact.
struct NibbleTables {
    std::array<std::uint8_t, 16> high{};
    std::array<std::uint8_t, 16> low{};
};

// High halves whose boundary bytes have the same set of low halves share one group bit, so a byte
// is a boundary exactly when its high half's groups meet its low half's. For example, if high
// halves 2 and 3 both mark low halves 0 and 14, both get one bit, and that bit is also set in
// low-half entries 0 and 14. A throw during constant evaluation stops the build when more than
// eight groups would be needed.
constexpr NibbleTables MakeNibbleTables() {
    NibbleTables tables;
    std::array<std::uint16_t, 8> groupLows{};  // the low halves of each bit's group
    int groups = 0;
    for (int high = 0; high < 16; ++high) {
        std::uint16_t lows = 0;
        for (int low = 0; low < 16; ++low)
            if (detail::kBoundaryTable[static_cast<std::size_t>(high * 16 + low)])
                lows = static_cast<std::uint16_t>(lows | (1u << low));
        if (lows == 0) continue;
        int group = 0;
        while (group < groups && groupLows[static_cast<std::size_t>(group)] != lows) ++group;
        if (group == groups) {
            if (groups == 8) throw "more than eight groups of low halves";
            groupLows[static_cast<std::size_t>(groups++)] = lows;
        }
        tables.high[static_cast<std::size_t>(high)] |= static_cast<std::uint8_t>(1u << group);
        for (int low = 0; low < 16; ++low)
            if (lows & (1u << low))
                tables.low[static_cast<std::size_t>(low)] |= static_cast<std::uint8_t>(1u << group);
    }
    return tables;
}

constexpr NibbleTables kNibbles = MakeNibbleTables();

constexpr bool NibblesMatchTable() {
    for (int byte = 0; byte < 256; ++byte) {
        const bool byNibbles = (kNibbles.high[static_cast<std::size_t>(byte >> 4)] &
                                kNibbles.low[static_cast<std::size_t>(byte & 15)]) != 0;
        if (byNibbles != detail::kBoundaryTable[static_cast<std::size_t>(byte)]) return false;
    }
    return true;
}
static_assert(NibblesMatchTable());

#if CORVINA_AVX2_BOUNDARIES

constexpr std::size_t kBlock = 32;

// Bit i set: byte i of the 32 at `at` is a boundary.
__attribute__((target("avx2"))) std::uint32_t BoundaryBits(const char* at, __m256i highTable,
                                                           __m256i lowTable) {
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i halves = _mm256_set1_epi8(0x0F);
    const __m256i lows = _mm256_and_si256(bytes, halves);
    // The 16-bit shift carries bits of the neighbouring byte into each byte's top half. The mask
    // drops them and leaves every index in 0 to 15, so the shuffle never sees a set top bit, which
    // would zero the lookup.
    const __m256i highs = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), halves);
    const __m256i common = _mm256_and_si256(_mm256_shuffle_epi8(highTable, highs),
                                            _mm256_shuffle_epi8(lowTable, lows));
    const __m256i none = _mm256_cmpeq_epi8(common, _mm256_setzero_si256());
    // Bytes with no group in common compare equal to zero, so inverting that mask leaves one bit
    // per boundary byte.
    return ~static_cast<std::uint32_t>(_mm256_movemask_epi8(none));
}

// The byte shuffle looks up within each 128-bit lane, so the 16-entry table is copied into both
// lanes.
__attribute__((target("avx2"))) __m256i Broadcast(const std::array<std::uint8_t, 16>& table) {
    return _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(table.data())));
}

__attribute__((target("avx2"))) const char* FirstBoundaryAvx2(const char* begin, const char* end) {
    const __m256i high = Broadcast(kNibbles.high);
    const __m256i low = Broadcast(kNibbles.low);
    for (; static_cast<std::size_t>(end - begin) >= kBlock; begin += kBlock) {
        if (const std::uint32_t bits = BoundaryBits(begin, high, low))
            return begin + __builtin_ctz(bits);
    }
    return detail::FirstBoundaryByBytes(begin, end);
}

__attribute__((target("avx2"))) const char* AfterLastBoundaryAvx2(const char* begin,
                                                                  const char* end) {
    const __m256i high = Broadcast(kNibbles.high);
    const __m256i low = Broadcast(kNibbles.low);
    for (; static_cast<std::size_t>(end - begin) >= kBlock; end -= kBlock) {
        if (const std::uint32_t bits = BoundaryBits(end - kBlock, high, low))
            return end - __builtin_clz(bits);
    }
    return detail::AfterLastBoundaryByBytes(begin, end);
}

// __builtin_cpu_init has to run before __builtin_cpu_supports when this is evaluated during static
// initialization.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

#endif

}  // namespace

const char* FirstBoundary(const char* begin, const char* end) {
#if CORVINA_AVX2_BOUNDARIES
    if (kHasAvx2) return FirstBoundaryAvx2(begin, end);
#endif
    return detail::FirstBoundaryByBytes(begin, end);
}

const char* AfterLastBoundary(const char* begin, const char* end) {
#if CORVINA_AVX2_BOUNDARIES
    if (kHasAvx2) return AfterLastBoundaryAvx2(begin, end);
#endif
    return detail::AfterLastBoundaryByBytes(begin, end);
}

}  // namespace corvina
