// One extraction over a list of inputs: the addresses new to the run, and, when
// asked for, what the run learns about each of them on the way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "address_knowledge.h"
#include "chunked_file_reader.h"
#include "read_loop.h"
#include "scanned_unit.h"
#include "seen_addresses.h"
#include "text_origin.h"

namespace corvina {

// Owns the run's seen-address set and, when gathered, its knowledge. The new
// addresses a run finds are the same with knowledge or without it; without,
// the scan does nothing more than find them.
//
// With knowledge, records() holds one AddressRecord per distinct address in
// the order the addresses were found (record i is the i-th new address the
// sinks were given), with
//  - address: the first spelling found (later spellings differing in ASCII
//    letter case count as the same address);
//  - count: every piece accepted as the address, repeats included;
//  - firstFile, firstOffset: the input (its index in the caller's list of
//    inputs, as passed to ReadFile) and the byte offset where it was first
//    found;
//  - seenIn: the kinds of place it was found in (Place bits: identifier
//    field, other header field, body), by HeaderContext.
// SeenOnlyInIdentifierFields(record) and HasKnownEnding(record.address)
// (domain_endings.h) tell the two kinds of likely non-mailbox apart.
class ExtractionRun {
  public:
    enum class Knowledge { kOff, kGather };

    explicit ExtractionRun(Knowledge knowledge = Knowledge::kOff) : mode_(knowledge) {}

    bool GathersKnowledge() const { return mode_ == Knowledge::kGather; }

    // Reads the rest of the input at `inputIndex` of the caller's list through
    // the one read loop (ReadAddresses): new addresses go to the sink as they
    // are found. Inputs may be read in any order and an index may be skipped
    // (an input that could not be opened); reading one index twice counts its
    // addresses twice.
    bool ReadFile(ChunkedFileReader& reader, std::size_t inputIndex, ReadSink& sink);
    // Takes in one unit of the input at `inputIndex` that a worker scanned
    // (ScanUnit in unit_scan.h); an input's units come in their order, with one
    // carry for all of them. Returns the unit's new addresses, views of its
    // text that last as long as the unit: together, and with EndUnits, the
    // units give exactly what ReadFile gives for the input.
    std::vector<std::string_view> TakeUnit(ScannedUnit& unit, std::size_t inputIndex,
                                           UnitCarry& carry);
    // After the input's last unit, when no read failed: the end of its text.
    void EndUnits(UnitCarry& carry);
    // The new addresses of a whole text, read as the input at `inputIndex`, or
    // as a text decoded from that input when given its origin there.
    std::vector<std::string> ReadText(std::string_view text, std::size_t inputIndex,
                                      const TextOrigin& origin = {});

    // One record per distinct address found so far; empty without knowledge.
    const std::vector<AddressRecord>& records() const { return knowledge_.records(); }
    std::size_t AddressCount() const { return seen_.size(); }
    // Hands the records over; the run is to be Reset before it reads again.
    std::vector<AddressRecord> TakeRecords() { return knowledge_.TakeRecords(); }
    // Hands the knowledge over whole, its records yet to be made when asked for.
    AddressKnowledge TakeKnowledge() { return std::exchange(knowledge_, AddressKnowledge()); }

    // Forgets every address, as a new run.
    void Reset();

  private:
    Knowledge mode_;
    SeenAddressSet seen_;
    AddressKnowledge knowledge_;
};

}  // namespace corvina
