// Where each address was seen: header-context cases, each run with every kind
// of line end and through parts of several sizes, so that fields, line ends
// and addresses fall across part boundaries.
#include "extract/header_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "stream_extract.h"

namespace corvina {
namespace {

using testing::KnowledgeExtract;
using SeenIn = std::vector<std::pair<std::string, std::string>>;  // address, places

// Joins the places a record was seen in, in the fixed order identifier, header, body, with '+', as
// in "identifier+header+body". This lets a case state them as one string; a record seen nowhere
// gives an empty string.
std::string PlacesOf(const AddressRecord& record) {
    std::string places;
    for (auto [place, name] :
         {std::pair{Place::kIdentifier, "identifier"}, std::pair{Place::kHeader, "header"},
          std::pair{Place::kBody, "body"}}) {
        if (!WasSeenIn(record, place)) continue;
        if (!places.empty()) places += '+';
        places += name;
    }
    return places;
}

// Keeps record order, so each case also pins the order in which addresses were first found.
SeenIn SeenInOf(const std::vector<AddressRecord>& records) {
    SeenIn seen;
    for (const AddressRecord& record : records) seen.emplace_back(record.address, PlacesOf(record));
    return seen;
}

// Rewrites each LF as lineEnd, which turns the LF-only cases into CR LF, LF and CR versions. Any
// CR already in the text is kept as it is.
std::string WithLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

// The expected output lists every distinct address, in first-found order, with its places.
struct PlaceCase {
    const char* name;
    std::string text;  // lines end in "\n" here; each case runs with CR LF, LF and CR
    SeenIn seenIn;
};

// The cases cover several rules. Folded lines continue the field before them. Identifier names are
// matched ignoring case: X-Original-Message-ID counts, while Message-IDs and X-Message-ID-Hash are
// plain header fields. mbox From lines and boundary lines start a new header block. A blank line
// ends the header unless the block's Content-Type is message/rfc822 or message/global. A line with
// no name before its colon, or with a space in the name, ends the header.
const PlaceCase kPlaceCases[] = {
    {"a message",
     "From: Ann <ann@example.com>\n"
     "To: bob@example.org\n"
     "Message-ID: <id1@mail.example.net>\n"
     "\n"
     "Hello, write to carol@example.com\n",
     {{"ann@example.com", "header"},
      {"bob@example.org", "header"},
      {"id1@mail.example.net", "identifier"},
      {"carol@example.com", "body"}}},
    {"folded lines continue their field",
     "To: a@example.com,\n"
     " b@example.com\n"
     "References: <r1@example.com>\n"
     "\t<r2@example.com>\n"
     "   <r3@example.com>\n"
     "Subject: hi\n"
     "\n"
     "c@example.com\n",
     {{"a@example.com", "header"},
      {"b@example.com", "header"},
      {"r1@example.com", "identifier"},
      {"r2@example.com", "identifier"},
      {"r3@example.com", "identifier"},
      {"c@example.com", "body"}}},
    {"every identifier field, letter case ignored",
     "MESSAGE-ID: <m@example.com>\n"
     "resent-message-id: <rm@example.com>\n"
     "In-Reply-To: <irt@example.com>\n"
     "references: <ref@example.com>\n"
     "Content-ID: <cid@example.com>\n"
     "X-Original-Message-ID: <xo@example.com>\n"
     "Message-IDs: <not-one@example.com>\n"
     "X-Message-ID-Hash: <nor-this@example.com>\n"
     "Content-Type: text/plain; name=\"ct@example.com\"\n",
     {{"m@example.com", "identifier"},
      {"rm@example.com", "identifier"},
      {"irt@example.com", "identifier"},
      {"ref@example.com", "identifier"},
      {"cid@example.com", "identifier"},
      {"xo@example.com", "identifier"},
      {"not-one@example.com", "header"},
      {"nor-this@example.com", "header"},
      {"ct@example.com", "header"}}},
    {"one address in several places, counted in each",
     "References: <dup@example.com>\n"
     "Cc: dup@example.com\n"
     "\n"
     "dup@example.com\n",
     {{"dup@example.com", "identifier+header+body"}}},
    {"an mbox of two messages",
     "From sender@example.com Mon Jan  1 00:00:00 2024\n"
     "From: one@example.com\n"
     "Message-ID: <m1@example.com>\n"
     "\n"
     "Reply to two@example.com please.\n"
     "\n"
     "From sender@example.com Tue Jan  2 00:00:00 2024\n"
     "Message-ID: <m2@example.com>\n"
     "To: two@example.com\n"
     "\n"
     "Message-ID: <in-body@example.com>\n",
     {{"sender@example.com", "body"},
      {"one@example.com", "header"},
      {"m1@example.com", "identifier"},
      {"two@example.com", "header+body"},
      {"m2@example.com", "identifier"},
      {"in-body@example.com", "body"}}},
    {"a multipart message with part headers",
     "Content-Type: multipart/mixed; boundary=\"b1\"\n"
     "From: a@example.com\n"
     "\n"
     "preamble p@example.com\n"
     "--b1\n"
     "Content-Type: text/plain\n"
     "Content-ID: <part1@example.com>\n"
     "\n"
     "text t@example.com\n"
     "Message-ID: <text@example.com>\n"
     "--b1\n"
     "X-Contact: c@example.com\n"
     "\n"
     "more\n"
     "--b1--\n"
     "epilogue e@example.com\n",
     {{"a@example.com", "header"},
      {"p@example.com", "body"},
      {"part1@example.com", "identifier"},
      {"t@example.com", "body"},
      {"text@example.com", "body"},
      {"c@example.com", "header"},
      {"e@example.com", "body"}}},
    {"an attached message has a header of its own",
     "Content-Type: multipart/mixed; boundary=b2\n"
     "Message-ID: <outer@example.com>\n"
     "\n"
     "--b2\n"
     "Content-Type: MESSAGE/RFC822\n"
     "\n"
     "Message-ID: <inner@example.com>\n"
     "From: inner-sender@example.com\n"
     "\n"
     "inner body ib@example.com\n"
     "--b2\n"
     "Content-Type:\n"
     " message/global;\n"
     "   name=x\n"
     "\n"
     "Message-ID: <global@example.com>\n"
     "\n"
     "--b2\n"
     "Content-Type: message/delivery-status\n"
     "\n"
     "Message-ID: <status@example.com>\n"
     "--b2--\n",
     {{"outer@example.com", "identifier"},
      {"inner@example.com", "identifier"},
      {"inner-sender@example.com", "header"},
      {"ib@example.com", "body"},
      {"global@example.com", "identifier"},
      {"status@example.com", "body"}}},
    {"a quoted reply repeats header lines in the body",
     "From: a@example.com\n"
     "\n"
     "On Monday b@example.com wrote:\n"
     "> Message-ID: <quoted@example.com>\n"
     "Message-ID: <bare@example.com>\n"
     "From: c@example.com\n",
     {{"a@example.com", "header"},
      {"b@example.com", "body"},
      {"quoted@example.com", "body"},
      {"bare@example.com", "body"},
      {"c@example.com", "body"}}},
    {"a file that is no message",
     "Hello a@example.com\n"
     "Note: b@example.com\n",
     {{"a@example.com", "body"}, {"b@example.com", "body"}}},
    {"lines that are no field end the header",
     "Subject: x\n"
     ": empty@example.com\n"
     "Message-ID: <after@example.com>\n",
     {{"empty@example.com", "body"}, {"after@example.com", "body"}}},
    {"a boundary line shaped like a field is a separator",
     "From: a@example.com\n"
     "--b3-Message-ID: <sep@example.com>\n"
     "In-Reply-To: <next@example.com>\n",
     {{"a@example.com", "header"},
      {"sep@example.com", "body"},
      {"next@example.com", "identifier"}}},
    {"field names longer than the part of a name kept",
     "X-Archived-At-A-Very-Long-Gateway-Name-That-Goes-On-And-On-And-On-Message-ID: "
     "<l1@example.com>\n"
     "X-Archived-At-A-Very-Long-Gateway-Name-That-Goes-On-And-On-And-On-Message-IDs: "
     "<l2@example.com>\n",
     {{"l1@example.com", "identifier"}, {"l2@example.com", "header"}}},
    {"a name with a space before its colon is no field",
     "Message-ID : <spaced@example.com>\n",
     {{"spaced@example.com", "body"}}},
    {"a folded line with no field before it",
     " lead@example.com\n"
     "Message-ID: <after-lead@example.com>\n",
     {{"lead@example.com", "body"}, {"after-lead@example.com", "body"}}},
    {"addresses inside a field name",
     "X(p@example.com)-Message-ID: <v@example.com>\n"
     "Y(q@example.com) no colon here\n",
     {{"p@example.com", "identifier"}, {"v@example.com", "identifier"}, {"q@example.com", "body"}}},
    {"the last line without a line end",
     "To: x@example.com\n"
     "References:<last@example.com>",
     {{"x@example.com", "header"}, {"last@example.com", "identifier"}}},
    {"a last line that never reaches its colon",
     "To: x@example.com\n"
     "Reply(end@example.com)",
     {{"x@example.com", "header"}, {"end@example.com", "body"}}},
};

const char* const kLineEnds[] = {"\r\n", "\n", "\r"};

// Every case runs with each line end and with parts of 1, 7 and 64 bytes and the whole text. Part
// edges thus fall inside names, line ends and addresses, and the answer must not change.
TEST(HeaderContext, TellsWhereEachAddressWasSeen) {
    for (const PlaceCase& c : kPlaceCases) {
        for (const char* lineEnd : kLineEnds) {
            const std::string text = WithLineEnds(c.text, lineEnd);
            for (size_t part : {size_t{1}, size_t{7}, size_t{64}, text.size()}) {
                SCOPED_TRACE(::testing::Message()
                             << c.name << ", line end " << ::testing::PrintToString(lineEnd)
                             << ", parts of " << part);
                EXPECT_EQ(SeenInOf(KnowledgeExtract(text, part).records), c.seenIn);
            }
        }
    }
}

TEST(HeaderContext, MixedLineEndsAreEachOneLineEnd) {
    // LF CR is two line ends, so a blank line ends the header there.
    const std::string text =
        "To: a@example.com\r\n"
        "Cc: b@example.com\n"
        "Bcc: c@example.com\r"
        "Message-ID: <d@example.com>\n\r"
        "Message-ID: <e@example.com>\r\n";
    // c's line ends in a lone CR and is still one line, so the Message-ID line after it is read as
    // a field.
    for (size_t part : {size_t{1}, size_t{7}, text.size()}) {
        EXPECT_EQ(SeenInOf(KnowledgeExtract(text, part).records),
                  (SeenIn{{"a@example.com", "header"},
                          {"b@example.com", "header"},
                          {"c@example.com", "header"},
                          {"d@example.com", "identifier"},
                          {"e@example.com", "body"}}))
            << "parts of " << part;
    }
}

// A field whose name, colon and value fall on either side of the reader's
// chunk boundary, with an address in its name and one straddling the cut.
TEST(HeaderContext, AFieldSplitAtTheChunkBoundary) {
    // The reader's chunk size, as in CutsFilesIntoChunksOf32767Bytes.
    const size_t chunk = 32767;
    std::string text = "Subject: " + std::string(chunk - 9 - 6, 'x') + "\r\n";
    ASSERT_EQ(text.size(), chunk - 4);
    text += "X(n@example.com)-Message-ID: <split@example.com>\r\n\r\nbody@example.com\r\n";
    const SeenIn expected{{"n@example.com", "identifier"},
                          {"split@example.com", "identifier"},
                          {"body@example.com", "body"}};
    for (size_t cut = chunk - 5; cut <= chunk + 40; ++cut) {
        SeenAddressSet seen;
        AddressKnowledge knowledge;
        // A fresh set, store and stream for each cut, so no cut sees what an earlier one found.
        KnowledgeStream stream(seen, knowledge, 0);
        stream.Feed(std::string_view(text).substr(0, cut));
        stream.Feed(std::string_view(text).substr(cut));
        stream.Finish();
        EXPECT_EQ(SeenInOf(knowledge.records()), expected) << "cut at " << cut;
    }
    // The same text through KnowledgeExtract in parts of exactly one chunk.
    EXPECT_EQ(SeenInOf(KnowledgeExtract(text, chunk).records), expected);
}

TEST(HeaderContext, ALineIsUndecidedUntilItsLeadIsRead) {
    // "Message-I" might yet become a field name, so the line stays undecided until its colon
    // arrives. PlaceAt then answers for bytes fed earlier, with offsets counted from the start of
    // the whole stream. A last line that never reaches a colon, like "Reply", is settled as body
    // only by Finish.
    HeaderContext context;
    context.Feed("Message-I");
    EXPECT_EQ(context.PlaceAt(0), Place::kUndecided);
    context.Feed("D: <x@example.com>\n");
    EXPECT_EQ(context.ResolvedCarriedLine(), Place::kIdentifier);
    EXPECT_EQ(context.PlaceAt(2), Place::kIdentifier);  // a byte of the line, before the part
    EXPECT_EQ(context.PlaceAt(12), Place::kIdentifier);
    context.Feed("Reply");
    context.Finish();
    EXPECT_EQ(context.ResolvedCarriedLine(), Place::kBody);
}

}  // namespace
}  // namespace corvina

namespace corvina {
namespace {

// The places of a whole text's lines, worked out line by line from the rules
// the class states, with none of its shortcuts: what each content byte's
// place must be.
std::vector<Place> ReferencePlaces(const std::string& text) {
    // Every byte starts as body. Line-end bytes are never overwritten; only the bytes of each line
    // are filled in.
    std::vector<Place> places(text.size(), Place::kBody);
    // inBlock means still inside a header block. haveField means the previous line was a field, so
    // a folded line continues it. The media type state follows the current Content-Type field.
    bool inBlock = true, haveField = false, fieldIsContentType = false, mediaTypeDone = false;
    Place fieldPlace = Place::kHeader;
    std::string mediaType;
    // Reads Content-Type value bytes until the media type is complete.
    const auto readMediaType = [&](std::string_view value) {
        for (char c : value) {
            // Spaces and tabs are skipped anywhere in the value, so a value folded onto "
            // message/global" reads as message/global.
            if (mediaTypeDone || c == ' ' || c == '\t') continue;
            // A ';' or '(' ends the type, as does reaching 32 bytes, so "text/plain
            // (message/rfc822)" gives text/plain.
            if (c == ';' || c == '(' || mediaType.size() == 32) {
                mediaTypeDone = true;
                continue;
            }
            // Setting bit 0x20 lower-cases ASCII letters, so "Message/RFC822" matches.
            mediaType += static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
        }
    };
    for (size_t start = 0; start < text.size();) {
        // A line ends at its first CR or LF. A CR LF pair is skipped together below, while LF CR
        // counts as two line ends.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // Judged on the line's text alone, so a "From " or "--" line reopens a header block even
        // in a body.
        const bool separator = line.starts_with("From ") || line.starts_with("--");
        Place place = Place::kBody;
        bool isField = false;
        // A line starting with a space or tab continues the previous line only if that line was a
        // field inside the block; otherwise it stays body.
        if (inBlock && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (haveField) {
                place = fieldPlace;
                isField = true;
                if (fieldIsContentType) readMediaType(line);
            }
        } else if (inBlock && !line.empty() && !line.starts_with("--")) {
            size_t colon = 0;
            // The name runs over printable ASCII other than ':' (33 to 126 leaves out space and
            // control bytes). It must be non-empty and stop exactly at a colon, so ":x", "na me:
            // z" and "Subject" are not fields.
            while (colon < line.size() && line[colon] >= 33 && line[colon] <= 126 &&
                   line[colon] != ':')
                ++colon;
            if (colon > 0 && colon < line.size() && line[colon] == ':') {
                std::string name(line.substr(0, colon));
                for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
                // The reference always tests the whole lower-cased name, however long.
                fieldPlace = IsIdentifierFieldName(name) ? Place::kIdentifier : Place::kHeader;
                fieldIsContentType = name == "content-type";
                if (fieldIsContentType) {
                    mediaType.clear();
                    mediaTypeDone = false;
                    readMediaType(line.substr(colon + 1));
                }
                place = fieldPlace;
                isField = true;
            }
        }
        // Only a field line lets the next folded line continue it.
        haveField = isField;
        std::fill(places.begin() + static_cast<std::ptrdiff_t>(start),
                  places.begin() + static_cast<std::ptrdiff_t>(end), place);
        // The last line has no line end after it, so no state needs updating.
        if (end == text.size()) break;
        // A separator reopens a header block whatever came before. A blank line inside a block
        // ends it, unless the block's media type is message/rfc822 or message/global, whose body
        // begins with a header of its own. Any other non-field line closes the block until the
        // next separator.
        if (separator) {
            inBlock = true;
            haveField = false;
            mediaType.clear();
        } else if (inBlock && line.empty()) {
            inBlock = mediaType == "message/rfc822" || mediaType == "message/global";
            haveField = false;
            mediaType.clear();
        } else {
            inBlock = inBlock && isField;
        }
        // CR LF is skipped as one line end; a lone CR or LF as one too.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return places;
}

// Joins lines drawn at random from a fixed set of tricky header, separator and body lines. Most
// lines end with the seed's own line end (seed mod 3), but about one line in eight gets a random
// one, so each text mixes in a few other ends.
std::string GeneratedMailLines(unsigned seed, size_t lines) {
    static const char* const kLines[] = {
        "From sender@example.com Mon Jan 1", "From: Ann <ann@example.com>", "From:x", "--boundary",
        "--", "-", "-x: not a field", "F", "Fr", "From", "Message-ID: <m@x.cc>",
        "X-Original-Message-ID: <q@r.cc>", " folded <f@x.cc>", "\tfolded", "",
        "Content-Type: message/rfc822", "Content-Type: Message/RFC822; x=y",
        "Content-Type:", " message/global", "Content-Type: text/plain (message/rfc822)",
        "References: <a@b.cc>", "Subject: hi", "Subject", ":x", "a:", "body text a@b.cc",
        "Received: from x by y", "To: a@b.cc,", "  c@d.cc", "x\x7F: y", "na me: z",
        // names longer than the part of a name kept
        "X-A-Very-Long-Field-Name-That-Goes-On-And-On-Past-Its-"
        "Kept-Bytes-Message-ID: <long@x.cc>",
        "X-A-Very-Long-Field-Name-That-Goes-On-And-On-Past-Its-"
        "Kept-Bytes-And-Ends-Otherwise: <other@x.cc>"};
    static const char* const kEnds[] = {"\n", "\r\n", "\r"};
    std::mt19937 random(seed);
    std::string text;
    for (size_t i = 0; i < lines; ++i) {
        text += kLines[random() % std::size(kLines)];
        text += kEnds[random() % 8 == 0 ? random() % 3 : seed % 3];
    }
    return text;
}

// Body lines are skipped many bytes at a time until a line end before a byte
// that may start a separator: a separator line is found wherever it falls in
// those blocks, the line end before it the last byte of one, say, and a body
// line that only starts like one ("F", "-") changes nothing.
TEST(HeaderContext, FindsASeparatorWhereverItFallsInTheBody) {
    for (const char* separator : {"--b", "From x"}) {
        for (const char* lineEnd : kLineEnds) {
            for (std::size_t filler = 0; filler < 150; ++filler) {
                const std::string body = WithLineEnds(
                    "Subject: s\n\nFx y\n-\n" + std::string(filler, 'x') + "\n" + separator +
                        "\nTo: a@b.cc\n\nbody c@d.cc " + std::string(100, 'y') + "\n",
                    lineEnd);
                SCOPED_TRACE(::testing::Message()
                             << separator << ", line end " << ::testing::PrintToString(lineEnd)
                             << ", " << filler << " bytes before");
                HeaderContext context;
                context.Feed(body);
                EXPECT_EQ(context.PlaceAt(body.find("Fx")), Place::kBody);
                EXPECT_EQ(context.PlaceAt(body.find("a@b.cc")), Place::kHeader);
                EXPECT_EQ(context.PlaceAt(body.find("c@d.cc")), Place::kBody);
            }
        }
    }
}

// A context started again reads the next text as a new one does, whatever
// the text before left open: a field, a line end's CR, a body, a name being
// read, a header block of an attached message.
TEST(HeaderContext, StartedAgainReadsAsANewOne) {
    // Each text leaves something open: a folded field, a line end cut after its CR, a body line,
    // an unfinished long name, and an attached message whose header is about to start.
    const char* const leftOpen[] = {
        "References: <a@b.cc>\r\n\t<c@d.cc>",
        "To: x@y.zz\r",
        "Subject: s\n\nbody line",
        "X-A-Name-Longer-Than-The-Part-Kept-Of-It-Which-Is-Sixty-Four-Bytes-Or-So",
        "Content-Type: message/rfc822\n\n",
    };
    const std::string next = GeneratedMailLines(7, 300);
    for (const char* before : leftOpen) {
        SCOPED_TRACE(::testing::PrintToString(std::string(before)));
        // The number is the offset of the first byte fed. After Restart(100), PlaceAt must use
        // offsets from 100 on, just as a fresh context built with 100 does.
        HeaderContext restarted(3);
        restarted.Feed(before);
        restarted.Restart(100);
        HeaderContext fresh(100);
        restarted.Feed(next);
        fresh.Feed(next);
        for (std::size_t at = 0; at < next.size(); ++at) {
            // ASSERT stops a case at its first differing byte instead of reporting hundreds.
            ASSERT_EQ(restarted.PlaceAt(100 + at), fresh.PlaceAt(100 + at)) << "byte " << at;
        }
        // The line left open at the end must also settle the same way in both contexts.
        restarted.Finish();
        fresh.Finish();
        EXPECT_EQ(restarted.ResolvedCarriedLine(), fresh.ResolvedCarriedLine());
    }
}

// Every content byte of every part, read right after its part is fed, has the
// place the reference gives it, or is undecided on the line still being read.
TEST(HeaderContext, PlacesMatchALineByLineReading) {
    // 60 seeds, with texts of 200 + 7 * seed lines, fed in random parts of 1 to 97 bytes.
    for (unsigned seed = 0; seed < 60; ++seed) {
        const std::string text = GeneratedMailLines(seed, 200 + seed * 7);
        const std::vector<Place> expected = ReferencePlaces(text);
        std::mt19937 random(seed);
        HeaderContext context;
        size_t mismatches = 0;
        // A seed stops feeding once three mismatches are reported, though the part in hand is
        // still checked to its end.
        for (size_t begin = 0; begin < text.size() && mismatches < 3;) {
            const size_t size = std::min<size_t>(text.size() - begin, 1 + random() % 97);
            context.Feed(std::string_view(text).substr(begin, size));
            // The last line end among the bytes fed so far. Bytes after it are on the line still
            // open and may be undecided.
            const size_t lastLineStart = text.find_last_of("\r\n", begin + size - 1);
            for (size_t at = begin; at < begin + size; ++at) {
                // Line-end bytes have no place of their own to compare.
                if (text[at] == '\r' || text[at] == '\n') continue;
                const Place place = context.PlaceAt(at);
                const bool open = lastLineStart == std::string::npos || at > lastLineStart;
                // A settled place must match the reference. A byte on the open line may instead
                // still be undecided, but never decided wrongly.
                if (place == expected[at] || (open && place == Place::kUndecided)) continue;
                ADD_FAILURE() << "seed " << seed << ", byte " << at << " of line \""
                              << text.substr(text.find_last_of("\r\n", at) + 1, 40) << "\"";
                ++mismatches;
            }
            begin += size;
        }
    }
}

}  // namespace
}  // namespace corvina
