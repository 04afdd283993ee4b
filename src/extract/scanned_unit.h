// What a worker thread makes of one unit of an input (a whole file, or one
// segment of a large one): everything the run needs from the unit's bytes,
// gathered without the run's seen-address set, so that units can be scanned
// in any order and taken into the run in input order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address_stream.h"
#include "header_context.h"
#include "text_origin.h"

namespace corvina {

// A candidate whose place the unit could not tell: `index` is its place
// among the unit's candidates.
struct UnitPiece {
    std::size_t index = 0;
    std::uint64_t offset = 0;  // in the input
};

struct ScannedUnit {
    std::int64_t bytes = 0;  // of the unit's own range, as read

    // The unit's candidates in order of occurrence, repeats included: the
    // pieces that may be addresses, not yet given the address test, which the
    // run makes on those new to it.
    FoundSpellings addresses;
    std::size_t AddressCount() const { return addresses.Count(); }
    std::string_view Address(std::size_t i) const { return addresses.At(i); }

    // With knowledge, for each of those candidates: where it starts (in the
    // input) and the Place bit of its place, 0 where the unit cannot tell it.
    // A unit whose repeats were sorted out (CollapseRepeats) holds each
    // candidate once: `counts` then says how many pieces each stands for,
    // `offsets` where the first starts and `places` the places of them all;
    // otherwise `counts` is empty, one piece a candidate.
    std::vector<std::uint64_t> offsets;
    std::vector<std::uint8_t> places;
    std::vector<std::uint64_t> counts;
    void NotePiece(std::uint64_t offset) {
        offsets.push_back(offset);
        places.push_back(0);
        if (!counts.empty()) counts.push_back(1);
    }
    // The place of a line depends on the lines before it, which another unit
    // holds. A unit's header state is known from its settled start on: the
    // input's start, or just after a line starting with "From " or "--".
    // The bytes before that start, and the pieces among them, in order, are
    // left to the run, which carries the state from unit to unit.
    std::string unsettledBytes;
    std::vector<UnitPiece> unsettledPieces;
    // The header state at the end of the unit's own range, read from its
    // settled start; empty when the unit has none.
    std::optional<HeaderContext> header;
    // The candidates (their indices) on the unit's last line, whose place the
    // bytes after the unit decide; an index may come more than once.
    std::vector<std::size_t> undecided;

    // Of an input's first unit, when the run asks for more texts of whole
    // inputs (ParallelSettings::wholeInputTexts): those texts, or why making
    // them failed.
    std::vector<OriginText> wholeInputTexts;
    std::exception_ptr wholeInputTextsFailure;

    // A read failed after the bytes above (FileReadError); the input ends here.
    std::exception_ptr failure;

    // Empties the unit for the next scan, keeping the memory of its addresses.
    void Clear();
    // Roughly the memory the unit holds, for the budget of results in flight.
    std::size_t MemoryUse() const;
};

// What the run carries from one unit of an input to the next while it takes
// them in (ExtractionRun::TakeUnit): the header state where the last unit
// ended and the records whose place the next bytes decide.
struct UnitCarry {
    std::optional<HeaderContext> header;
    std::vector<std::size_t> undecided;  // indices into the run's records, each once
    // Whether a record is among `undecided`: a line whose place stays open
    // over many units (one long line of "a@b.cc," with no line end, say)
    // holds each of its addresses there once, not once a piece.
    std::vector<bool> isUndecided;
    void AddUndecided(std::size_t index) {
        if (index >= isUndecided.size()) isUndecided.resize(index + 1);
        if (isUndecided[index]) return;
        isUndecided[index] = true;
        undecided.push_back(index);
    }
};

}  // namespace corvina
