// Finding the ends of pieces: the first piece boundary after a place and the
// last one before it. The scan asks this around every "@" it meets, so where
// the processor has AVX2 it looks at 32 bytes at a time; the answers are the
// same as a byte-by-byte search with IsPieceBoundary.
#pragma once

#include "scanner.h"

namespace corvina {

// The first boundary in [begin, end), or end when there is none.
const char* FirstBoundary(const char* begin, const char* end);
// The position just after the last boundary in [begin, end), or begin when
// there is none.
const char* AfterLastBoundary(const char* begin, const char* end);

namespace detail {
// The byte-by-byte searches, for short spans and processors without AVX2.
inline const char* FirstBoundaryByBytes(const char* begin, const char* end) {
    while (begin != end && !IsPieceBoundary(static_cast<unsigned char>(*begin))) ++begin;
    return begin;
}
inline const char* AfterLastBoundaryByBytes(const char* begin, const char* end) {
    while (end != begin && !IsPieceBoundary(static_cast<unsigned char>(end[-1]))) --end;
    return end;
}
}  // namespace detail

}  // namespace corvina
