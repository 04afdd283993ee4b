/*
 * Tests AddressKnowledge, which keeps one AddressRecord per index with a count, the first
 * spelling, the first file and offset, and a set of places. Count may name only an existing index
 * or the next one. TakeRecords hands over the records and starts again from index 0.
 */
#include "extract/address_knowledge.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace corvina {
namespace {

// Records asked for between pieces follow every piece counted after them.
TEST(AddressKnowledge, RecordsAskedForAgainFollowTheLaterPieces) {
    AddressKnowledge knowledge;
    knowledge.Count(0, "Ann@Example.com", 3, 10);
    ASSERT_EQ(knowledge.records().size(), 1u);
    EXPECT_EQ(knowledge.records()[0].count, 1u);

    // The last argument adds two, so the count goes from 1 to 3, while the first spelling, file 3
    // and offset 10 stay.
    knowledge.Count(0, "ann@example.com", 4, 99, 2);  // a repeat keeps the first spelling
    knowledge.Count(1, "bob@example.org", 4, 120);
    knowledge.AddPlace(0, Place::kHeader);
    knowledge.AddPlaces(1, static_cast<std::uint8_t>(Place::kBody));
    const std::vector<AddressRecord>& records = knowledge.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].address, "Ann@Example.com");
    EXPECT_EQ(records[0].count, 3u);
    EXPECT_EQ(records[0].firstFile, 3u);
    EXPECT_EQ(records[0].firstOffset, 10u);
    EXPECT_TRUE(WasSeenIn(records[0], Place::kHeader));
    EXPECT_EQ(records[1].address, "bob@example.org");
    EXPECT_EQ(records[1].firstOffset, 120u);
    EXPECT_TRUE(WasSeenIn(records[1], Place::kBody));

    const std::vector<AddressRecord> taken = knowledge.TakeRecords();
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(knowledge.records().empty());
    // Taken, the knowledge starts again from the first index.
    knowledge.Count(0, "carol@example.net", 0, 0);
    ASSERT_EQ(knowledge.records().size(), 1u);
    EXPECT_EQ(knowledge.records()[0].address, "carol@example.net");
}

TEST(AddressKnowledge, AnIndexThatSkipsRecordsIsRefused) {
    AddressKnowledge knowledge;
    // Index 1 with no record 0 skips one and throws, placing at a missing index is out of range,
    // and neither leaves a record.
    EXPECT_THROW(knowledge.Count(1, "a@b.cc", 0, 0), std::logic_error);
    EXPECT_THROW(knowledge.AddPlace(0, Place::kBody), std::out_of_range);
    EXPECT_TRUE(knowledge.records().empty());
}

}  // namespace
}  // namespace corvina
