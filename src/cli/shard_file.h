// The shard file: what one run over part of an ordered list of inputs found,
// so that runs on many machines can be merged into the answer of one run.
//
// Text, one record a line, fields separated by TAB, lines ended by LF:
//
//   corvina-shard  1                          the format and its version
//   inputs   BASE  COUNT                      the shard's inputs: indexes BASE
//                                             to BASE+COUNT-1 of the whole list
//   read     READ  UNREADABLE  BYTES          files read, not read, bytes scanned
//   trouble  MESSAGE                          a failure tied to no input (a
//                                             folder that could not be listed)
//   error    INDEX  MESSAGE                   an input that could not be read
//   input    INDEX  NAME                      the name of an input that is some
//                                             address's first input
//   address  ADDRESS  COUNT  INDEX  OFFSET  SEEN_IN
//                                             a distinct address: its first
//                                             spelling, how often it occurred,
//                                             the input and byte offset of its
//                                             first occurrence, and where it
//                                             was seen (identifier, header,
//                                             body joined by '+'; "-" for none)
//   end      LINES  CRC32                     the number of lines before this
//                                             one and the CRC-32 (as gzip's) of
//                                             every byte before it, 8 hex digits
//
// The lines come in that order; trouble, error, input and address lines may
// be missing or repeated, error and input lines by rising index, address
// lines in the order the run found the addresses. In text fields a
// backslash, TAB, CR and LF are written \\, \t, \r and \n, other control
// bytes \xHH; the other bytes are kept as they are (names need not be UTF-8).
// A reader refuses a file of another version, with a line it does not know,
// or whose trailer does not match: a damaged or truncated shard is never
// merged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "extract/address_knowledge.h"
#include "output_file.h"

namespace corvina::cli {

inline constexpr int kShardVersion = 1;

struct ShardInputError {
    std::size_t input = 0;  // its index in the whole list
    std::string message;    // as the run reported it ("path: reason")

    bool operator==(const ShardInputError&) const = default;
};

// What a shard tells besides its addresses.
struct ShardSummary {
    std::size_t base = 0;        // the index of its first input in the whole list
    std::size_t inputCount = 0;  // how many inputs it covers
    std::size_t filesRead = 0;
    std::size_t filesUnreadable = 0;
    std::int64_t bytes = 0;
    std::vector<std::string> troubles;         // failures tied to no input
    std::vector<ShardInputError> inputErrors;  // by rising index

    bool operator==(const ShardSummary&) const = default;
};

// A shard read back: every index in it (firstFile included) is one of the
// whole list.
struct Shard {
    std::string source;  // the file it was read from, for messages
    ShardSummary summary;
    std::map<std::size_t, std::string> inputNames;
    std::vector<AddressRecord> records;  // in the order the run found them
};

// A file that is not a shard this program can merge; what() says why.
class ShardError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes the shard of a run over `inputs` (the shard's own list) whose
// records index `inputs`: they are written as indexes of the whole list
// (summary.base added), with the names of the inputs they need. Does not
// close the output.
void WriteShard(const ShardSummary& summary, const std::vector<std::string>& inputs,
                const std::vector<AddressRecord>& records, OutputFile& output);

// Reads a whole shard file; throws ShardError for anything but a complete
// shard of this version.
Shard ParseShard(std::string_view text);

// The CRC-32 of the bytes (the polynomial of gzip, zip and PNG), continued
// from `crc`, the value of the bytes before them (0 for none).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace corvina::cli
