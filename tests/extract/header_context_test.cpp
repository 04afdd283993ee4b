// Where each address was seen: header-context cases, each run with every kind
// of line end and through parts of several sizes, so that fields, line ends
// and addresses fall across part boundaries.
#include "extract/header_context.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stream_extract.h"

namespace corvina {
namespace {

using testing::KnowledgeExtract;
using SeenIn = std::vector<std::pair<std::string, std::string>>;  // address, places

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

SeenIn SeenInOf(const std::vector<AddressRecord>& records) {
    SeenIn seen;
    for (const AddressRecord& record : records) seen.emplace_back(record.address, PlacesOf(record));
    return seen;
}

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

struct PlaceCase {
    const char* name;
    std::string text;  // lines end in "\n" here; each case runs with CR LF, LF and CR
    SeenIn seenIn;
};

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
        KnowledgeStream stream(seen, knowledge, 0);
        stream.Feed(std::string_view(text).substr(0, cut));
        stream.Feed(std::string_view(text).substr(cut));
        stream.Finish();
        EXPECT_EQ(SeenInOf(knowledge.records()), expected) << "cut at " << cut;
    }
    EXPECT_EQ(SeenInOf(KnowledgeExtract(text, chunk).records), expected);
}

TEST(HeaderContext, ALineIsUndecidedUntilItsLeadIsRead) {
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
