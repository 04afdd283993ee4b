/*
 * Writes address records as CSV rows or JSON lines, building each row in a string from one
 * TableSyntax. That syntax gives the text before each of the five columns and after the last, and
 * the function that writes a text field. A text field that is plain ASCII is copied as it is. Any
 * other field first goes through AppendValidUtf8 into a shared scratch string and is then quoted
 * or escaped. WriteAddressTable reuses one row buffer and encodes the first-file field again only
 * when a record's first file differs from the one before.
 */
#include "address_table.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>

#include "extract/domain_endings.h"
#include "valid_utf8.h"

namespace corvina::cli {
namespace {

// A scratch text for a field that needs more than copying: every row of a
// table reuses it.
thread_local std::string fieldScratch;

// Most fields (addresses, most paths) are ASCII without a byte the table
// must quote or escape: they are written as they are.
template <typename Special>
bool IsPlainAscii(std::string_view bytes, Special special) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte from 0x80 up sends the field down the slower path even when it needs no quoting,
        // because it must first pass through AppendValidUtf8.
        if (byte >= 0x80 || special(byte)) return false;
    }
    return true;
}

void AppendCsvField(std::string& row, std::string_view bytes) {
    if (IsPlainAscii(bytes, [](unsigned char c) {
            return c == ',' || c == '"' || c == '\r' || c == '\n';
        })) {
        row += bytes;
        return;
    }
    // Quoting is decided on what AppendValidUtf8 wrote, not on the raw bytes.
    std::string& text = fieldScratch;
    text.clear();
    AppendValidUtf8(text, bytes);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        row += text;
        return;
    }
    row += '"';
    for (char c : text) {
        // A quote inside a quoted field is doubled, so a"b is written as "a""b".
        if (c == '"') row += '"';
        row += c;
    }
    row += '"';
}

void AppendJsonString(std::string& row, std::string_view bytes) {
    // Control bytes below 0x20, the quote and the backslash all need escaping. Only a field with
    // none of them is written between quotes as it is.
    if (IsPlainAscii(bytes, [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; })) {
        row += '"';
        row += bytes;
        row += '"';
        return;
    }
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
    // 24 chars hold the 20 digits of the largest 64-bit value, so to_chars always fits and
    // written.ptr marks the end.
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
    // Names follow the fixed order identifier, header, body, joined by '+'. Header and body bits
    // give "header+body"; none of the three gives an empty field.
    for (const auto& place : places) {
        if ((seenIn & static_cast<std::uint8_t>(place.place)) == 0) continue;
        if (!first) row += '+';
        row += place.name;
        first = false;
    }
}

// What sets the two tables apart: the text before each column (in the order
// of kAddressTableHeader) and after the last, and how a text is written.
struct TableSyntax {
    std::array<std::string_view, 5> before;
    std::string_view end;
    void (*text)(std::string& row, std::string_view bytes);
};

// CSV puts nothing around the seen-in names. The JSON syntax opens a string before them and closes
// it, along with the object, in end.
constexpr TableSyntax kCsvSyntax{{"", ",", ",", ",", ","}, "\n", AppendCsvField};
constexpr TableSyntax kJsonLinesSyntax{
    {"{\"address\":", ",\"count\":", ",\"first_file\":", ",\"first_offset\":", ",\"seen_in\":\""},
    "\"}\n",
    AppendJsonString};

// `firstFileField` is the record's first file as the syntax writes a text.
void AppendRow(std::string& row, const TableSyntax& syntax, const AddressRecord& record,
               std::string_view firstFileField) {
    row += syntax.before[0];
    syntax.text(row, record.address);
    row += syntax.before[1];
    AppendNumber(row, record.count);
    row += syntax.before[2];
    row += firstFileField;
    row += syntax.before[3];
    AppendNumber(row, record.firstOffset);
    row += syntax.before[4];
    AppendSeenIn(row, record.seenIn);
    row += syntax.end;
}

std::string TableRow(const TableSyntax& syntax, const AddressRecord& record,
                     std::string_view firstFile) {
    std::string firstFileField;
    // The first file is encoded on its own, as WriteAddressTable does for its cache, so both paths
    // share AppendRow.
    syntax.text(firstFileField, firstFile);
    std::string row;
    AppendRow(row, syntax, record, firstFileField);
    return row;
}

}  // namespace

std::string SeenInText(std::uint8_t seenIn) {
    std::string text;
    AppendSeenIn(text, seenIn);
    return text;
}

std::string CsvRow(const AddressRecord& record, std::string_view firstFile) {
    return TableRow(kCsvSyntax, record, firstFile);
}

std::string JsonLine(const AddressRecord& record, std::string_view firstFile) {
    return TableRow(kJsonLinesSyntax, record, firstFile);
}

bool KeptByClean(const AddressRecord& record) {
    // A record is kept only when it was seen outside identifier fields and its domain has a known
    // ending.
    return !SeenOnlyInIdentifierFields(record) && HasKnownEnding(record.address);
}

void WriteAddressTable(OutputFormat format, const std::vector<const AddressRecord*>& records,
                       const InputName& inputName, OutputFile& output) {
    const bool csv = format == OutputFormat::kCsv;
    // Only CSV gets a header line; each JSON line carries its own keys.
    if (csv) output.WriteLine(kAddressTableHeader);
    const TableSyntax& syntax = csv ? kCsvSyntax : kJsonLinesSyntax;
    std::string row;
    // Records come in order of first occurrence, so runs of them share a first file.
    std::string firstFileField;
    std::optional<std::size_t> fieldFile;  // the input firstFileField names
    for (const AddressRecord* record : records) {
        // fieldFile starts empty, and an empty optional never equals a value, so the first record
        // always fills the field.
        if (record->firstFile != fieldFile) {
            firstFileField.clear();
            syntax.text(firstFileField, inputName(record->firstFile));
            fieldFile = record->firstFile;
        }
        row.clear();
        AppendRow(row, syntax, *record, firstFileField);
        // Each row already ends with the line ending taken from syntax.end.
        output.Write(row);
    }
}

}  // namespace corvina::cli
