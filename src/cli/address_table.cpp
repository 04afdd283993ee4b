#include "address_table.h"

#include <charconv>
#include <cstdio>
#include <iterator>

#include "extract/domain_endings.h"
#include "valid_utf8.h"

namespace corvina::cli {
namespace {

// A scratch text for a field that needs more than copying: every row of a
// table reuses it.
thread_local std::string fieldScratch;

void AppendCsvField(std::string& row, std::string_view bytes) {
    std::string& text = fieldScratch;
    text.clear();
    AppendValidUtf8(text, bytes);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        row += text;
        return;
    }
    row += '"';
    for (char c : text) {
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

void AppendJsonString(std::string& row, std::string_view bytes) {
    std::string& text = fieldScratch;
    text.clear();
    AppendValidUtf8(text, bytes);
    row += '"';
    for (char c : text) {
        switch (c) {
            case '"':
                row += "\\\"";
                break;
            case '\\':
                row += "\\\\";
                break;
            case '\n':
                row += "\\n";
                break;
            case '\r':
                row += "\\r";
                break;
            case '\t':
                row += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    row += escaped;
                } else {
                    row += c;
                }
        }
    }
    row += '"';
}

void AppendNumber(std::string& row, std::uint64_t number) {
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
    row.append(digits, written.ptr);
}

void AppendSeenIn(std::string& row, std::uint8_t seenIn) {
    const struct {
        Place place;
        std::string_view name;
    } places[] = {
        {Place::kIdentifier, "identifier"}, {Place::kHeader, "header"}, {Place::kBody, "body"}};
    bool first = true;
    for (const auto& place : places) {
        if ((seenIn & static_cast<std::uint8_t>(place.place)) == 0) continue;
        if (!first) row += '+';
        row += place.name;
        first = false;
    }
}

void AppendCsvRow(std::string& row, const AddressRecord& record, std::string_view firstFile) {
    AppendCsvField(row, record.address);
    row += ',';
    AppendNumber(row, record.count);
    row += ',';
    AppendCsvField(row, firstFile);
    row += ',';
    AppendNumber(row, record.firstOffset);
    row += ',';
    AppendSeenIn(row, record.seenIn);
    row += '\n';
}

void AppendJsonLine(std::string& row, const AddressRecord& record, std::string_view firstFile) {
    row += "{\"address\":";
    AppendJsonString(row, record.address);
    row += ",\"count\":";
    AppendNumber(row, record.count);
    row += ",\"first_file\":";
    AppendJsonString(row, firstFile);
    row += ",\"first_offset\":";
    AppendNumber(row, record.firstOffset);
    row += ",\"seen_in\":\"";
    AppendSeenIn(row, record.seenIn);
    row += "\"}\n";
}

}  // namespace

std::string SeenInText(std::uint8_t seenIn) {
    std::string text;
    AppendSeenIn(text, seenIn);
    return text;
}

std::string CsvRow(const AddressRecord& record, std::string_view firstFile) {
    std::string row;
    AppendCsvRow(row, record, firstFile);
    return row;
}

std::string JsonLine(const AddressRecord& record, std::string_view firstFile) {
    std::string row;
    AppendJsonLine(row, record, firstFile);
    return row;
}

bool KeptByClean(const AddressRecord& record) {
    return !SeenOnlyInIdentifierFields(record) && HasKnownEnding(record.address);
}

void WriteAddressTable(OutputFormat format, const std::vector<const AddressRecord*>& records,
                       const InputName& inputName, OutputFile& output) {
    const bool csv = format == OutputFormat::kCsv;
    if (csv) output.WriteLine(kAddressTableHeader);
    std::string row;
    for (const AddressRecord* record : records) {
        const std::string& file = inputName(record->firstFile);
        row.clear();
        if (csv)
            AppendCsvRow(row, *record, file);
        else
            AppendJsonLine(row, *record, file);
        output.Write(row);
    }
}

}  // namespace corvina::cli
