// What a run learns about each distinct address beyond the address itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "header_context.h"

namespace corvina {

struct AddressRecord {
    std::string address;            // the first spelling found
    std::uint64_t count = 0;        // every piece accepted as this address, repeats included
    std::size_t firstFile = 0;      // where it was first found: an index into the run's inputs
    std::uint64_t firstOffset = 0;  // and the byte offset of that piece in that input
    std::uint8_t seenIn = 0;        // the Place bits of every place it was found in
};

// True when the address was found in that kind of place.
inline bool WasSeenIn(const AddressRecord& record, Place place) {
    return (record.seenIn & static_cast<std::uint8_t>(place)) != 0;
}

// True for an address found only in identifier fields (Message-ID and the
// like): most likely a message identifier, not a mailbox.
inline bool SeenOnlyInIdentifierFields(const AddressRecord& record) {
    return record.seenIn == static_cast<std::uint8_t>(Place::kIdentifier);
}

// The records of one run, one per distinct address, in order of first
// occurrence: record i is the address the run's seen-address set holds at
// index i.
class AddressKnowledge {
  public:
    // The records as they stand. Their counts and places are brought up to
    // date when asked after a change: ask at the end of a run, not for every piece.
    const std::vector<AddressRecord>& records() const;

    // One accepted piece of the address at `index`, as spelled at file and
    // offset. An index one past the last record starts a new record; a larger
    // one would leave records out, and throws std::logic_error.
    void Count(std::size_t index, std::string_view address, std::size_t file,
               std::uint64_t offset) {
        Count(index, address, file, offset, 1);
    }
    // The same for `times` pieces, the first of them at file and offset.
    void Count(std::size_t index, std::string_view address, std::size_t file, std::uint64_t offset,
               std::uint64_t times);
    // The address at `index` was found in a place of that kind.
    void AddPlace(std::size_t index, Place place);
    // The address at `index` was found in every kind of place of these Place bits.
    void AddPlaces(std::size_t index, std::uint8_t places);

    void Clear();
    std::vector<AddressRecord> TakeRecords();

  private:
    // Counts and places change with every repeat, which a run meets many
    // times more often than a new address: they have columns of their own,
    // small enough to stay in the cache, and go into the records when asked.
    std::vector<std::uint64_t> counts_;
    std::vector<std::uint8_t> seenIn_;
    // So does what a new address brings, for the many a run finds before the
    // records are asked for, if ever: its first spelling, one after another
    // in one text, and where it was first found.
    struct FirstPiece {
        std::size_t file;
        std::uint64_t offset;
    };
    std::string spellings_;
    std::vector<std::size_t> spellingEnds_;
    std::vector<FirstPiece> firstPieces_;

    mutable std::vector<AddressRecord> records_;  // as last asked
    mutable bool recordsCurrent_ = true;
};

}  // namespace corvina
