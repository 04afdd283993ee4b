#include "record_output.h"

#include "results_file.h"

namespace corvina::cli {

// What --clean and the tables need to know of every address is gathered only
// for them (and for a shard, which is merged into any of them): the plain run
// stays as lean as it was.
bool GathersKnowledge(const Options& options) {
    return options.clean || options.format == OutputFormat::kCsv ||
           options.format == OutputFormat::kJsonl || !options.shardOutput.empty();
}

std::vector<const AddressRecord*> RecordsToWrite(const std::vector<AddressRecord>& records,
                                                 bool clean) {
    std::vector<const AddressRecord*> kept;
    for (const AddressRecord& record : records)
        if (!clean || KeptByClean(record)) kept.push_back(&record);
    return kept;
}

bool WriteRecords(OutputFormat format, const std::vector<const AddressRecord*>& records,
                  const InputName& inputName, OutputFile& output, ErrorMessages& errors) {
    switch (format) {
        case OutputFormat::kCsv:
        case OutputFormat::kJsonl:
            WriteAddressTable(format, records, inputName, output);
            return true;
        case OutputFormat::kLines:
            for (const AddressRecord* record : records) output.WriteLine(record->address);
            return true;
        case OutputFormat::kComma:
        case OutputFormat::kSpaced:
            break;
    }
    std::vector<std::string> addresses;
    addresses.reserve(records.size());
    for (const AddressRecord* record : records) addresses.push_back(record->address);
    return WriteResultsFile(format, addresses, output, errors);
}

}  // namespace corvina::cli
