// The run taking in units one after the other, as the parallel pipeline hands
// them over, with the header state and the open places carried between them.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "extract/extraction_run.h"
#include "extract/unit_scan.h"
#include "platform/read_only_file.h"
#include "temp_folder.h"

namespace corvina {
namespace {

// A line that no unit sees the end of keeps its place open to the last: the
// run carries each of its addresses once, however many pieces it holds, and
// places and counts them all when the text ends.
TEST(UnitMerge, CarriesEachAddressOfALineLeftOpenOnce) {
    testing::TempFolder folder;
    std::string text;
    for (int i = 0; i < 3000; ++i) text += i % 3 == 0 ? "B@y.cc," : "a@x.cc,";
    const std::string path = folder.Write("one-line.txt", text);
    ReadOnlyFile file(path);
    const std::atomic<bool> stop{false};
    UnitScanSettings settings;
    settings.knowledge = true;
    UnitScratch scratch;
    ExtractionRun run(ExtractionRun::Knowledge::kGather);
    UnitCarry carry;
    constexpr std::int64_t kUnit = 4096;
    for (std::int64_t begin = 0; begin < file.size(); begin += kUnit) {
        ScannedUnit unit;
        ScanUnit(file, path, begin, std::min(begin + kUnit, file.size()), settings, scratch, unit,
                 stop);
        ASSERT_FALSE(unit.failure);
        run.TakeUnit(unit, 0, carry);
        EXPECT_EQ(carry.undecided.size(), 2u) << "after the unit at " << begin;
    }
    run.EndUnits(carry);
    const auto& records = run.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].address, "B@y.cc");
    EXPECT_EQ(records[0].count, 1000u);
    EXPECT_EQ(records[1].address, "a@x.cc");
    EXPECT_EQ(records[1].count, 2000u);
    for (const AddressRecord& record : records)
        EXPECT_EQ(record.seenIn, static_cast<std::uint8_t>(Place::kBody)) << record.address;
}

}  // namespace
}  // namespace corvina
