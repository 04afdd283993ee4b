// The addresses a run or a merge gathered, written in the chosen format.
#pragma once

#include <vector>

#include "address_table.h"
#include "error_messages.h"
#include "extract/address_knowledge.h"
#include "options.h"
#include "output_file.h"

namespace corvina::cli {

// What the run or merge gathered for --clean and the tables, or for a shard.
bool GathersKnowledge(const Options& options);

// The records to write, in their order: all, or those --clean keeps.
std::vector<const AddressRecord*> RecordsToWrite(const std::vector<AddressRecord>& records,
                                                 bool clean);

// Writes the records in the chosen format; false when a results file failed
// (it has been reported, and the output must not be closed).
bool WriteRecords(OutputFormat format, const std::vector<const AddressRecord*>& records,
                  const InputName& inputName, OutputFile& output, ErrorMessages& errors);

}  // namespace corvina::cli
