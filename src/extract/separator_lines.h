// Finding, in body text, the next line that may start a header block: a line
// end followed by "-" or "F", the first bytes of a MIME boundary and of an
// mbox separator line. The header reading skips every other body line with
// it, so it looks at many bytes at a time where the processor allows; the
// answer is that of the byte-by-byte search. Header lines, read one by one,
// have their ends found the same way.
#pragma once

namespace corvina {

// The first line end (CR or LF) in [at, end) followed by '-' or 'F' or by the
// end of the span; `end` when there is none.
const char* NextLineEndBeforeMaybeSeparator(const char* at, const char* end);

// The first line end (CR or LF) in [at, end); `end` when there is none.
const char* NextLineEnd(const char* at, const char* end);

namespace detail {
// The search byte by byte, sixteen bytes at a time with SSE2, and sixty-four
// at a time with AVX-512 (only where SupportsAvx512() says so).
const char* NextLineEndBeforeMaybeSeparatorByBytes(const char* at, const char* end);
const char* NextLineEndBeforeMaybeSeparatorSse2(const char* at, const char* end);
const char* NextLineEndBeforeMaybeSeparatorAvx512(const char* at, const char* end);
bool SupportsAvx512();

// The same for NextLineEnd.
const char* NextLineEndByBytes(const char* at, const char* end);
const char* NextLineEndSse2(const char* at, const char* end);
const char* NextLineEndAvx512(const char* at, const char* end);
}  // namespace detail

}  // namespace corvina
