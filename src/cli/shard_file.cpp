/*
 * Writes and reads the shard text format. WriteShard emits lines through ShardLines, which counts
 * them and chains a CRC-32 over each, so the final end line covers every byte before it.
 * ParseShard first has CheckedBody check the magic, the trailer's line count and the checksum,
 * then walks the body line by line with a fresh ShardParser that carries the line number. Sections
 * may repeat or be empty but never go back, and an address may only name an input line seen
 * earlier. Any defect throws ShardError.
 */
#include "shard_file.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>

#include "address_table.h"

namespace corvina::cli {
namespace {

// It must be followed by a TAB at the very start of the text, or CheckedBody refuses the file
// before anything else is read.
constexpr std::string_view kMagic = "corvina-shard";

// The section each kind of line belongs to; sections never go back.
enum Section { kHeader, kTroubles, kErrors, kInputs, kAddresses };

// Backslash, TAB, CR and LF get letter escapes, and other bytes below 0x20 and DEL become \xHH in
// lowercase, so byte 0x01 gives \x01. Bytes from 0x80 up pass unchanged, and Unescaped reverses
// exactly this.
std::string Escaped(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\\':
                text += "\\\\";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\n':
                text += "\\n";
                break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    constexpr char kHex[] = "0123456789abcdef";
                    text += "\\x";
                    text += kHex[byte >> 4];
                    text += kHex[byte & 15];
                } else {
                    text += c;
                }
        }
    }
    return text;
}

// A checksum as the trailer writes it: 8 lowercase hex digits.
std::string CrcText(std::uint32_t crc) {
    // Nine bytes hold eight digits and the NUL; %08x pads, so 0x1f gives 0000001f.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(crc));
    return text;
}

// Counts the lines and their checksum as they go out.
class ShardLines {
  public:
    explicit ShardLines(OutputFile& output) : output_(output) {}
    // The LF is added before hashing so the checksum covers exactly the bytes written. Feeding
    // crc_ back into Crc32 keeps it equal to the CRC-32 of all lines so far taken at once.
    void Line(std::string line) {
        line += '\n';
        crc_ = Crc32(line, crc_);
        ++lines_;
        output_.Write(line);
    }
    // The trailer itself is neither counted nor hashed, which matches what CheckedBody recomputes
    // from the body.
    void End() { output_.Write("end\t" + std::to_string(lines_) + "\t" + CrcText(crc_) + "\n"); }

  private:
    OutputFile& output_;
    std::uint32_t crc_ = 0;
    std::size_t lines_ = 0;
};

// An empty place text, as for seenIn 0, becomes "-" so the field is never empty; SeenIn reads "-"
// back as 0.
std::string SeenInField(std::uint8_t seenIn) {
    const std::string text = SeenInText(seenIn);
    return text.empty() ? "-" : text;
}

// Reads the lines of a shard and says where it is damaged.
class ShardParser {
  public:
    explicit ShardParser(std::size_t lineNumber) : lineNumber_(lineNumber) {}

    // Every parse error goes through here, so each message names the line it was found on.
    [[noreturn]] void Fail(const std::string& why) const {
        throw ShardError("damaged shard file: line " + std::to_string(lineNumber_) + ": " + why);
    }

    // Splits on every TAB and keeps empty fields. fields[0] always exists, so the message can name
    // the tag: "read\t1\t2" asked for 4 fields gives "'read' has 2 fields, not 3".
    std::vector<std::string_view> Fields(std::string_view line, std::size_t count) const {
        std::vector<std::string_view> fields;
        while (true) {
            const std::size_t tab = line.find('\t');
            fields.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        if (fields.size() != count)
            Fail("'" + std::string(fields[0]) + "' has " + std::to_string(fields.size() - 1) +
                 " fields, not " + std::to_string(count - 1));
        return fields;
    }

    // Accepts only canonical decimal that fits Number: from_chars must consume the whole field,
    // and a leading '-' or leading zero is refused. So "0" parses, but "007", "-1" and "" fail.
    template <typename Number>
    Number Parse(std::string_view field, const char* what) const {
        Number value{};
        const char* end = field.data() + field.size();
        const auto [stop, error] = std::from_chars(field.data(), end, value);
        if (field.empty() || error != std::errc() || stop != end || field[0] == '-' ||
            (field.size() > 1 && field[0] == '0'))
            Fail(std::string("not a valid ") + what + ": '" + std::string(field) + "'");
        return value;
    }

    // A raw control byte is refused because Escaped never writes one, and every escape must be
    // complete and known.
    std::string Unescaped(std::string_view field) const {
        std::string text;
        text.reserve(field.size());
        for (std::size_t i = 0; i < field.size(); ++i) {
            const char c = field[i];
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7f) Fail("a control byte that is not escaped");
            if (c != '\\') {
                text += c;
                continue;
            }
            if (++i == field.size()) Fail("a backslash at the end of a field");
            switch (field[i]) {
                case '\\':
                    text += '\\';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'x': {
                    // i is at the 'x', so two more characters must follow, making field.size() - i
                    // at least 3.
                    if (field.size() - i < 3) Fail("a cut-off \\x escape");
                    unsigned value = 0;
                    const char* first = field.data() + i + 1;
                    const auto [stop, error] = std::from_chars(first, first + 2, value, 16);
                    if (error != std::errc() || stop != first + 2) Fail("a bad \\x escape");
                    text += static_cast<char>(value);
                    i += 2;
                    break;
                }
                default:
                    Fail("an unknown escape '\\" + std::string(1, field[i]) + "'");
            }
        }
        return text;
    }

    // Tries the bit sets 1 to 7 in turn, so only spellings that SeenInText itself produces are
    // accepted.
    std::uint8_t SeenIn(std::string_view field) const {
        if (field == "-") return 0;
        for (std::uint8_t bits = 1; bits < 8; ++bits)
            if (SeenInText(bits) == field) return bits;
        Fail("not a valid place list: '" + std::string(field) + "'");
    }

  private:
    std::size_t lineNumber_;
};

// The body of the file without its trailer, checked against the trailer.
std::string_view CheckedBody(std::string_view text) {
    if (!text.starts_with(std::string(kMagic) + '\t'))
        throw ShardError("not a shard file (it does not begin with '" + std::string(kMagic) + "')");
    if (!text.ends_with('\n')) throw ShardError("truncated shard file (its last line is cut off)");
    // Searches back from before the final LF, so the trailer is the last line; if no earlier LF
    // exists, the whole text is the trailer.
    const std::size_t lastLineEnd = text.rfind('\n', text.size() - 2);
    const std::size_t trailerStart = lastLineEnd == std::string_view::npos ? 0 : lastLineEnd + 1;
    const std::string_view body = text.substr(0, trailerStart);
    // The trailer is taken without its LF, while the body keeps every byte before it, which is
    // what the count and CRC cover.
    const std::string_view trailer = text.substr(trailerStart, text.size() - trailerStart - 1);
    if (!trailer.starts_with("end\t"))
        throw ShardError("truncated shard file (it has no 'end' line)");
    std::size_t lines = 0;
    for (char c : body) lines += c == '\n';
    // The trailer is line lines+1, so its errors report its real line number.
    ShardParser parser(lines + 1);
    const auto fields = parser.Fields(trailer, 3);
    // A body that lost or gained whole lines, for example 40 under a trailer saying 42, is refused
    // before any line is interpreted.
    if (parser.Parse<std::size_t>(fields[1], "line count") != lines)
        throw ShardError("damaged shard file: its 'end' line counts " + std::string(fields[1]) +
                         " lines, the file has " + std::to_string(lines));
    if (fields[2] != CrcText(Crc32(body)))
        throw ShardError("damaged shard file: its checksum does not match");
    return body;
}

}  // namespace

// Reflected CRC-32 with its 256-entry table built on the first call. Inverting on entry and exit
// makes Crc32(b, Crc32(a)) equal Crc32(a+b), and Crc32 of no bytes from 0 is 0.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    crc = ~crc;
    for (char c : bytes) crc = kTable[(crc ^ static_cast<unsigned char>(c)) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// All lines go through ShardLines, so End writes a trailer matching exactly what was written.
void WriteShard(const ShardSummary& summary, const std::vector<std::string>& inputs,
                const std::vector<AddressRecord>& records, OutputFile& output) {
    ShardLines lines(output);
    const std::string base = std::to_string(summary.base);
    lines.Line(std::string(kMagic) + '\t' + std::to_string(kShardVersion));
    lines.Line("inputs\t" + base + '\t' + std::to_string(summary.inputCount));
    lines.Line("read\t" + std::to_string(summary.filesRead) + '\t' +
               std::to_string(summary.filesUnreadable) + '\t' + std::to_string(summary.bytes));
    for (const std::string& trouble : summary.troubles) lines.Line("trouble\t" + Escaped(trouble));
    for (const ShardInputError& error : summary.inputErrors)
        lines.Line("error\t" + std::to_string(error.input) + '\t' + Escaped(error.message));
    // The std::set removes duplicates and sorts, giving the rising index order ParseShard demands.
    // Only inputs that some record starts in get named.
    std::set<std::size_t> firstInputs;
    for (const AddressRecord& record : records) firstInputs.insert(record.firstFile);
    for (std::size_t input : firstInputs)
        lines.Line("input\t" + std::to_string(summary.base + input) + '\t' +
                   Escaped(inputs.at(input)));
    for (const AddressRecord& record : records)
        lines.Line("address\t" + Escaped(record.address) + '\t' + std::to_string(record.count) +
                   '\t' + std::to_string(summary.base + record.firstFile) + '\t' +
                   std::to_string(record.firstOffset) + '\t' + SeenInField(record.seenIn));
    lines.End();
}

Shard ParseShard(std::string_view text) {
    std::string_view body = CheckedBody(text);
    Shard shard;
    ShardSummary& summary = shard.summary;
    Section section = kHeader;
    std::size_t lineNumber = 0;
    std::optional<std::size_t> lastError, lastInput;
    while (!body.empty()) {
        const std::size_t end = body.find('\n');
        const std::string_view line = body.substr(0, end);
        body.remove_prefix(end + 1);
        const ShardParser parser(++lineNumber);
        const std::string_view tag = line.substr(0, line.find('\t'));
        // Staying in a section is allowed, so lines of one kind may repeat, but a trouble line
        // after an error line fails.
        const auto enter = [&](Section next) {
            if (next < section) parser.Fail("'" + std::string(tag) + "' out of its place");
            section = next;
        };
        // Subtracting base before comparing avoids computing base+inputCount; with base 10 and
        // count 5, index 14 passes and 15 fails.
        const auto inputIndex = [&](std::string_view field) {
            const auto index = parser.Parse<std::size_t>(field, "input index");
            if (index < summary.base || index - summary.base >= summary.inputCount)
                parser.Fail("input " + std::string(field) + " is not one of the shard's");
            return index;
        };
        // An input's index, above that of the line before of its kind, and a text.
        const auto indexedText = [&](std::optional<std::size_t>& last) {
            const auto fields = parser.Fields(line, 3);
            const std::size_t index = inputIndex(fields[1]);
            if (last && index <= *last) parser.Fail("inputs out of order");
            last = index;
            return std::pair(index, parser.Unescaped(fields[2]));
        };
        // CheckedBody already matched the magic, so only the version is read here; a wrong version
        // throws without the line prefix.
        if (lineNumber == 1) {
            const auto fields = parser.Fields(line, 2);
            const int version = parser.Parse<int>(fields[1], "version");
            if (version != kShardVersion)
                throw ShardError("shard file of version " + std::to_string(version) +
                                 "; this corvina-extract reads version " +
                                 std::to_string(kShardVersion));
        } else if (lineNumber == 2) {
            if (tag != "inputs") parser.Fail("'inputs' expected");
            const auto fields = parser.Fields(line, 3);
            summary.base = parser.Parse<std::size_t>(fields[1], "input index");
            summary.inputCount = parser.Parse<std::size_t>(fields[2], "number of inputs");
            // Ensures that base + inputCount fits in size_t, so the merger's end of a shard cannot
            // wrap.
            if (summary.inputCount > std::numeric_limits<std::size_t>::max() - summary.base)
                parser.Fail("the inputs run past the largest index");
        } else if (lineNumber == 3) {
            if (tag != "read") parser.Fail("'read' expected");
            const auto fields = parser.Fields(line, 4);
            summary.filesRead = parser.Parse<std::size_t>(fields[1], "number of files");
            summary.filesUnreadable = parser.Parse<std::size_t>(fields[2], "number of files");
            summary.bytes = parser.Parse<std::int64_t>(fields[3], "number of bytes");
        } else if (tag == "trouble") {
            enter(kTroubles);
            summary.troubles.push_back(parser.Unescaped(parser.Fields(line, 2)[1]));
        } else if (tag == "error") {
            enter(kErrors);
            auto [index, message] = indexedText(lastError);
            summary.inputErrors.push_back({index, std::move(message)});
        } else if (tag == "input") {
            enter(kInputs);
            auto [index, name] = indexedText(lastInput);
            shard.inputNames.emplace(index, std::move(name));
        } else if (tag == "address") {
            enter(kAddresses);
            const auto fields = parser.Fields(line, 6);
            AddressRecord record;
            record.address = parser.Unescaped(fields[1]);
            if (record.address.empty()) parser.Fail("an empty address");
            record.count = parser.Parse<std::uint64_t>(fields[2], "count");
            if (record.count == 0) parser.Fail("an address that never occurred");
            record.firstFile = inputIndex(fields[3]);
            // Input lines all come before address lines, so this requires a name that this shard
            // gave earlier.
            if (!shard.inputNames.contains(record.firstFile))
                parser.Fail("input " + std::string(fields[3]) + " has no name");
            record.firstOffset = parser.Parse<std::uint64_t>(fields[4], "offset");
            record.seenIn = parser.SeenIn(fields[5]);
            shard.records.push_back(std::move(record));
        } else {
            parser.Fail("unknown line '" + std::string(tag) + "'");
        }
    }
    // A body of fewer than three lines never filled the header; an empty body leaves lineNumber at
    // 0.
    if (lineNumber < 3) throw ShardError("truncated shard file (its header is incomplete)");
    return shard;
}

}  // namespace corvina::cli
