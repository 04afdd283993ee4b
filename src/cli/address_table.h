// What the run learned about each address, as a table: CSV or JSON Lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/address_knowledge.h"
#include "options.h"
#include "output_file.h"

namespace corvina::cli {

// The columns, in order, of both tables.
inline constexpr std::string_view kAddressTableHeader =
    "address,count,first_file,first_offset,seen_in";

// The places an address was seen in: "identifier", "header" and "body",
// those that apply, in that order, joined by '+'.
std::string SeenInText(std::uint8_t seenIn);

// One row of the CSV table (RFC 4180, a LF line end), fields quoted only
// where they hold a comma, a quote or a line end. `firstFile` is the name of
// the record's first input; it and the address are written as UTF-8, ill-formed
// bytes replaced by U+FFFD.
std::string CsvRow(const AddressRecord& record, std::string_view firstFile);
// One JSON object on a line, with the same fields: count and first_offset are
// numbers, the others strings.
std::string JsonLine(const AddressRecord& record, std::string_view firstFile);

// False for the addresses --clean leaves out: those seen only in identifier
// fields and those whose domain has no known ending.
bool KeptByClean(const AddressRecord& record);

// The name of the input at an index of the run's list of inputs.
using InputName = std::function<const std::string&(std::size_t index)>;

// Writes the records as a CSV table (with its header row) or as JSON Lines;
// `inputName` names the input each record's firstFile indexes.
void WriteAddressTable(OutputFormat format, const std::vector<const AddressRecord*>& records,
                       const InputName& inputName, OutputFile& output);

}  // namespace corvina::cli
