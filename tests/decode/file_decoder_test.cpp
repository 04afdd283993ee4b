/*
 * Tests DecodeFile, which pulls decoded texts, each with its origin, out of a mail file's bytes.
 * The texts are read as the command line reads them: one ExtractionRun first reads the raw bytes,
 * then every decoded text. Cases cover damaged or odd input, deep nesting, where gathered records
 * point in the file, identifier fields, charset conversion and several threads at once.
 */
#include "decode/file_decoder.h"

#include <gtest/gtest.h>

#include <thread>

#include "encoded_mail.h"
#include "extract/extraction_run.h"

namespace corvina::decode {
namespace {

using namespace std::string_literals;
using Addresses = std::vector<std::string>;

struct Reading {
    Addresses raw;
    Addresses decoded;  // new after the raw ones
};

// The file read as the command line reads it with decoding: its raw bytes,
// then its decoded texts, through one run, as input 0.
Reading ReadWithDecoding(const std::string& bytes, ExtractionRun& run) {
    Reading reading;
    // Read first, so the decoded reads below, sharing the run, give only addresses new after
    // these.
    reading.raw = run.ReadText(bytes, 0);
    for (const DecodedText& text : DecodeFile(bytes))
        for (std::string& address : run.ReadText(text.text, 0, text.origin))
            reading.decoded.push_back(std::move(address));
    return reading;
}

// A fresh run for each call, so nothing seen in one file hides addresses in another.
Reading ReadWithDecoding(const std::string& bytes) {
    ExtractionRun run;
    return ReadWithDecoding(bytes, run);
}

TEST(DecodeFile, EachFileGivesItsRawAddressesThenItsDecodedOnesInDocumentOrder) {
    for (const testing::EncodedMail& mail : testing::EncodedMails()) {
        const Reading reading = ReadWithDecoding(mail.bytes);
        EXPECT_EQ(reading.raw, mail.raw) << mail.name;
        EXPECT_EQ(reading.decoded, mail.decoded) << mail.name;
    }
}

// Builds a one-part message whose body is the given base64 text under the given content type.
std::string Base64Part(const std::string& contentType, const std::string& base64) {
    return "From: a@example.com\r\nContent-Type: " + contentType +
           "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64 + "\r\n";
}

TEST(DecodeFile, WhatGMimeStumblesOverStillGivesWhatCanBeDecoded) {
    // Words past the cap of one field are left undecoded.
    std::string manyWords = "Subject: =?utf-8?q?many.words?=\r\n =?utf-8?q?=40example.com?= x";
    for (int i = 0; i < 5000; ++i) manyWords += " =?utf-8?q?w?=";
    manyWords += " x =?utf-8?q?past.the.cap=40example.com?=\r\n\r\nbody\r\n";
    const struct {
        const char* what;
        std::string bytes;
        Addresses decoded;
    } cases[] = {
        {"a uuencoded body",
         "From: a@example.com\r\nContent-Transfer-Encoding: x-uuencode\r\n\r\n"
         "begin 644 note.txt\r\n;=74N8F]D>4!E>&%M<&QE+F-O;2!I<R!H97)E\r\n`\r\nend\r\n",
         {"uu.body@example.com"}},
        {"bare CR line ends",
         "From: a@example.com\rContent-Transfer-Encoding: base64\r\rYmFyZS5jckBleGFtcGxlLmNvbQ==\r",
         {"bare.cr@example.com"}},
        {"an mbox after a byte-order mark",
         "\xEF\xBB\xBF"
         "From a@example.com Mon Jan  1 00:00:00 2024\n"
         "From: a@example.com\nContent-Transfer-Encoding: base64\n\nYm9tLm1ib3hAZXhhbXBsZS5jb20=\n",
         {"bom.mbox@example.com"}},
        {"a charset the converter does not know, left unconverted",
         Base64Part("text/plain; charset=unicode-1-1-utf-7", "dXRmNy5sYWJlbEBleGFtcGxlLmNvbQ=="),
         {"utf7.label@example.com"}},
        {"a junk charset name, left unconverted",
         Base64Part("text/plain; charset=\"x-no-such\\\"set\"", "anVuay5zZXRAZXhhbXBsZS5jb20="),
         {"junk.set@example.com"}},
        {"a plain part in UTF-7, converted",
         "From: a@example.com\r\nContent-Type: text/plain; charset=utf-7\r\n\r\n"
         "write utf7+AEA-example.com\r\n",
         {"utf7@example.com"}},
        {"thousands of encoded words in one field", manyWords, {"many.words@example.com"}},
        {"an encoded identifier field",
         "References: =?utf-8?q?id=40example.com?=",
         {"id@example.com"}},
        {"a picture is not decoded",
         Base64Part("image/png", "aW1hZ2UuaGlkZGVuQGV4YW1wbGUuY29t"),
         {}},
        {"a plain ASCII message holds nothing more",
         "From: a@example.com\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nb@example.com\r\n",
         {}},
        {"a file that is no message: encoded-looking text stays raw",
         "Dear Jane,\n=?utf-8?q?x=40example.com?=\nSGVsbG8gaGVsbG9AZXhhbXBsZS5jb20=\n",
         {}},
        {"a multipart without its parts' ends",
         "Content-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Transfer-Encoding: "
         "base64\r\n\r\nZW5kbGVzc0BleGFtcGxlLmNvbQ",
         {"endless@example.com"}},
    };
    // Only the decoded list is checked: the picture, the plain ASCII message and the file that is
    // no message must add nothing.
    for (const auto& c : cases) EXPECT_EQ(ReadWithDecoding(c.bytes).decoded, c.decoded) << c.what;
}

TEST(DecodeFile, PartsNestedDeeperThanGMimeFollowsEndTheWalkWithoutHarm) {
    std::string nested = "From: a@example.com\n";
    // Twenty thousand multipart levels, each opening the next; the test asks only that the call
    // returns and the raw address still comes out.
    for (int depth = 0; depth < 20000; ++depth)
        nested += "Content-Type: multipart/mixed; boundary=b" + std::to_string(depth) + "\n\n--b" +
                  std::to_string(depth) + "\n";
    nested += "Content-Transfer-Encoding: base64\n\nZGVlcEBleGFtcGxlLm9yZw==\n";
    EXPECT_EQ(ReadWithDecoding(nested).raw, Addresses{"a@example.com"});
}

TEST(DecodeFile, DecodedTextsTellWhereTheyCameFromAndWhatKindOfPlace) {
    // kGather keeps an AddressRecord for each address, with the places it was seen and its first
    // offset, which the cases check against the raw bytes.
    ExtractionRun run(ExtractionRun::Knowledge::kGather);
    const std::vector<testing::EncodedMail> mails = testing::EncodedMails();
    // Throws when the address has no record, failing the case with its name.
    auto recordOf = [&](std::string_view address) -> const AddressRecord& {
        for (const AddressRecord& record : run.records())
            if (record.address == address) return record;
        throw std::runtime_error("not found: " + std::string(address));
    };
    const struct {
        std::size_t mail;
        const char* address;
        Place place;
        std::string startsWith;  // the bytes at the record's first offset
    } cases[] = {
        {0, "html.only@example.com", Place::kBody, "PGh0bWw+"},
        {2, "rene@example.fr", Place::kHeader, "To: =?iso"},
        {3, "nested.only@example.org", Place::kBody, "SGlkZGVu"},
        {5, "utf16.bom@example.com", Place::kBody, testing::Utf16Le("utf16.bom@")},
        {6, "utf16.run@example.com", Place::kBody, testing::Utf16Le("utf16.run@")},
    };
    for (const auto& c : cases) {
        const std::string& bytes = mails[c.mail].bytes;
        ReadWithDecoding(bytes, run);
        const AddressRecord& record = recordOf(c.address);
        // seenIn is a set of place bits; comparing it to one place's bit requires that place
        // alone.
        EXPECT_EQ(record.seenIn, static_cast<std::uint8_t>(c.place)) << c.address;
        ASSERT_LT(record.firstOffset, bytes.size()) << c.address;
        // A decoded address's first offset points into the raw file, at the start of its encoded
        // source, such as the header field or the UTF-16 bytes.
        EXPECT_EQ(bytes.substr(record.firstOffset, c.startsWith.size()), c.startsWith) << c.address;
        // Reset clears the records, so each case looks only at its own mail.
        run.Reset();
    }
}

TEST(DecodeFile, AnIdentifierFieldsEncodedWordsCountAsIdentifier) {
    ExtractionRun run(ExtractionRun::Knowledge::kGather);
    ReadWithDecoding("References: =?utf-8?q?id=40example.com?=\r\n\r\n", run);
    ASSERT_EQ(run.records().size(), 1u);
    // The address came only from decoding the References field, so its record must count as seen
    // in identifier fields alone.
    EXPECT_TRUE(SeenOnlyInIdentifierFields(run.records()[0]));
}

// A UTF-16LE part comes back as one UTF-8 text, with é turned into two bytes.
TEST(DecodeFile, ACharsetThatHidesTextIsConvertedToUtf8) {
    // "café utf16.part@example.com" in UTF-16LE, base64-encoded.
    const std::vector<DecodedText> texts =
        DecodeFile(Base64Part("text/plain; charset=utf-16le",
                              "YwBhAGYA6QAgAHUAdABmADEANgAuAHAAYQByAHQAQA"
                              "BlAHgAYQBtAHAAbABlAC4AYwBvAG0A"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "caf\xC3\xA9 utf16.part@example.com");
}

TEST(DecodeFile, GivesTheSameTextsOnSeveralThreadsAtOnce) {
    const std::vector<testing::EncodedMail> mails = testing::EncodedMails();
    // The expected texts come from a single thread first, so the threaded runs are compared
    // against that result.
    std::vector<std::vector<std::string>> expected;
    for (const auto& mail : mails) {
        expected.emplace_back();
        for (const DecodedText& text : DecodeFile(mail.bytes)) expected.back().push_back(text.text);
    }
    // Each thread counts mismatches in its own slot, so no two threads write the same int.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 25; ++round)
                for (std::size_t m = 0; m < mails.size(); ++m) {
                    std::vector<std::string> texts;
                    for (const DecodedText& text : DecodeFile(mails[m].bytes))
                        texts.push_back(text.text);
                    if (texts != expected[m]) ++mismatches[t];
                }
        });
    // The threads are joined before the counts are read, which finishes every thread's writes.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace corvina::decode
