#include "extract/unit_repeats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvina {
namespace {

std::vector<std::uint64_t> HashesOf(std::size_t count, std::size_t distinct) {
    std::vector<std::uint64_t> hashes;
    for (std::size_t i = 0; i < count; ++i)
        hashes.push_back(SeenAddressSet::Hash("user" + std::to_string(i % distinct) + "@x.cc"));
    return hashes;
}

// Sorting out pays where most candidates repeat, and only where there are
// enough of them for it to matter.
TEST(UnitRepeats, SortsOutOnlyUnitsOfMostlyRepeats) {
    const struct {
        std::size_t count;
        std::size_t distinct;
        bool mostlyRepeats;
    } cases[] = {
        {0, 1, false},       {63, 1, false},        {64, 1, true},
        {1000, 10, true},    {1000, 400, true},     {1000, 600, false},
        {1000, 1000, false}, {20000, 20000, false}, {20000, 2000, true},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint64_t> hashes = HashesOf(c.count, c.distinct);
        RepeatEstimate estimate;
        estimate.TakeIn(hashes);
        EXPECT_EQ(estimate.MostlyRepeats(), c.mostlyRepeats)
            << c.count << " candidates, " << c.distinct << " distinct";
        // Taken in as a scan finds them, a part at a time: the same answer.
        RepeatEstimate inParts;
        std::vector<std::uint64_t> found;
        for (const std::uint64_t hash : hashes) {
            found.push_back(hash);
            if (found.size() % 97 == 0) inParts.TakeIn(found);
        }
        inParts.TakeIn(found);
        EXPECT_EQ(inParts.MostlyRepeats(), c.mostlyRepeats)
            << c.count << " candidates in parts, " << c.distinct << " distinct";
    }
}

void AddCandidate(ScannedUnit& unit, std::string_view spelling, std::uint64_t offset, Place place) {
    unit.addresses.Add(spelling, SeenAddressSet::Hash(spelling));
    unit.NotePiece(offset);
    unit.places.back() = static_cast<std::uint8_t>(place);
}

// Each candidate once, spelled and started as first found, with the count
// and places of all its pieces; the pieces the unit could not place name it.
TEST(UnitRepeats, CollapsesACandidatesPiecesIntoOne) {
    ScannedUnit unit;
    AddCandidate(unit, "a@x.cc", 10, Place::kHeader);
    AddCandidate(unit, "B@y.cc", 20, Place::kBody);
    AddCandidate(unit, "A@X.CC", 30, Place::kBody);
    AddCandidate(unit, "c@z.cc", 40, Place::kUndecided);  // before the unit's settled start
    unit.unsettledPieces.push_back({3, 40});
    AddCandidate(unit, "b@y.cc", 50, Place::kUndecided);  // on the unit's last line
    unit.undecided.push_back(4);
    AddCandidate(unit, "c@z.cc", 60, Place::kIdentifier);

    SeenAddressSet seen;
    seen.Insert("left@over.cc");
    CollapseRepeats(unit, seen);

    ASSERT_EQ(unit.AddressCount(), 3u);
    EXPECT_EQ(unit.Address(0), "a@x.cc");
    EXPECT_EQ(unit.Address(1), "B@y.cc");
    EXPECT_EQ(unit.Address(2), "c@z.cc");
    EXPECT_EQ(unit.addresses.hashes[1], SeenAddressSet::Hash("b@y.cc"));
    EXPECT_EQ(unit.counts, (std::vector<std::uint64_t>{2, 2, 2}));
    EXPECT_EQ(unit.offsets, (std::vector<std::uint64_t>{10, 20, 40}));
    const auto bits = [](std::initializer_list<Place> places) {
        std::uint8_t all = 0;
        for (const Place place : places) all |= static_cast<std::uint8_t>(place);
        return all;
    };
    EXPECT_EQ(unit.places,
              (std::vector<std::uint8_t>{bits({Place::kHeader, Place::kBody}), bits({Place::kBody}),
                                         bits({Place::kIdentifier})}));
    ASSERT_EQ(unit.unsettledPieces.size(), 1u);
    EXPECT_EQ(unit.unsettledPieces[0].index, 2u);
    EXPECT_EQ(unit.unsettledPieces[0].offset, 40u);
    EXPECT_EQ(unit.undecided, (std::vector<std::size_t>{1}));
    // The set holds the candidates in their new order, for the scan to go on from.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.IndexOf("C@Z.CC"), 2u);
    EXPECT_EQ(seen.IndexOf("left@over.cc"), SeenAddressSet::npos);
    // A piece found after it counts for its candidate.
    unit.NotePiece(70);
    EXPECT_EQ(unit.counts.back(), 1u);
}

}  // namespace
}  // namespace corvina
