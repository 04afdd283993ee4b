#include "address_table.h"

#include <cstdio>

#include "extract/domain_endings.h"
#include "valid_utf8.h"

namespace corvina::cli {
namespace {

std::string CsvField(std::string_view bytes) {
    std::string text = ValidUtf8(bytes);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string JsonString(std::string_view bytes) {
    std::string quoted = "\"";
    for (char c : ValidUtf8(bytes)) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + '"';
}

}  // namespace

std::string SeenInText(std::uint8_t seenIn) {
    std::string text;
    const struct {
        Place place;
        const char* name;
    } places[] = {
        {Place::kIdentifier, "identifier"}, {Place::kHeader, "header"}, {Place::kBody, "body"}};
    for (const auto& place : places) {
        if ((seenIn & static_cast<std::uint8_t>(place.place)) == 0) continue;
        if (!text.empty()) text += '+';
        text += place.name;
    }
    return text;
}

std::string CsvRow(const AddressRecord& record, std::string_view firstFile) {
    return CsvField(record.address) + ',' + std::to_string(record.count) + ',' +
           CsvField(firstFile) + ',' + std::to_string(record.firstOffset) + ',' +
           SeenInText(record.seenIn) + '\n';
}

std::string JsonLine(const AddressRecord& record, std::string_view firstFile) {
    return "{\"address\":" + JsonString(record.address) +
           ",\"count\":" + std::to_string(record.count) +
           ",\"first_file\":" + JsonString(firstFile) +
           ",\"first_offset\":" + std::to_string(record.firstOffset) + ",\"seen_in\":\"" +
           SeenInText(record.seenIn) + "\"}\n";
}

bool KeptByClean(const AddressRecord& record) {
    return !SeenOnlyInIdentifierFields(record) && HasKnownEnding(record.address);
}

void WriteAddressTable(OutputFormat format, const std::vector<const AddressRecord*>& records,
                       const InputName& inputName, OutputFile& output) {
    const bool csv = format == OutputFormat::kCsv;
    if (csv) output.WriteLine(kAddressTableHeader);
    for (const AddressRecord* record : records) {
        const std::string& file = inputName(record->firstFile);
        output.Write(csv ? CsvRow(*record, file) : JsonLine(*record, file));
    }
}

}  // namespace corvina::cli
