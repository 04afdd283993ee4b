// corvina-extract --decode end to end: addresses that files hold encoded.
#include <gtest/gtest.h>

#include <fstream>

#include "encoded_mail.h"
#include "run_program.h"
#include "temp_folder.h"

namespace corvina {
namespace {

using testing::EncodedMail;
using testing::EncodedMails;
using testing::ProgramOptions;
using testing::RunProgram;
using testing::TempFolder;

const std::string kProgram = CORVINA_EXTRACT_PATH;

// The default output form is one address and a newline each, in the given order; no addresses give
// an empty string.
std::string Lines(const std::vector<std::string>& addresses) {
    std::string lines;
    for (const std::string& address : addresses) lines += address + "\n";
    return lines;
}

// For every sample, a plain run prints only its raw addresses and exits 1 when there are none;
// --decode prints the raw ones followed by the decoded ones.
TEST(Decode, FindsWhatEachFileHidesAndOnlyWithDecode) {
    TempFolder folder;
    for (const EncodedMail& mail : EncodedMails()) {
        const std::string path = folder.Write(mail.name + ".eml", mail.bytes);
        const auto raw = RunProgram(kProgram, {path});
        EXPECT_EQ(raw.out, Lines(mail.raw)) << mail.name;
        EXPECT_EQ(raw.exitCode, mail.raw.empty() ? 1 : 0) << mail.name;
        std::vector<std::string> all = mail.raw;
        all.insert(all.end(), mail.decoded.begin(), mail.decoded.end());
        const auto decoded = RunProgram(kProgram, {"--decode", path});
        EXPECT_EQ(decoded.out, Lines(all)) << mail.name;
        EXPECT_EQ(decoded.err, "") << mail.name;
        // Because this holds for every sample, --decode must find at least one address in each.
        EXPECT_EQ(decoded.exitCode, 0) << mail.name;
    }
}

TEST(Decode, DecodedOccurrencesCountAndTellTheirPlace) {
    TempFolder folder;
    // The same address raw in a header field and base64 in the body
    // ("twice@example.com"), and one only in an encoded identifier field.
    const std::string path =
        folder.Write("m.eml",
                     "From: twice@example.com\r\nReferences: =?utf-8?q?id=40example.com?=\r\n"
                     "Content-Transfer-Encoding: base64\r\n\r\ndHdpY2VAZXhhbXBsZS5jb20=\r\n");
    const auto csv = RunProgram(kProgram, {"--decode", "--format=csv", path});
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(csv.out,
              "address,count,first_file,first_offset,seen_in\n"
              "twice@example.com,2," +
                  path +
                  ",6,header+body\n"
                  "id@example.com,1," +
                  path + ",25,identifier\n");
    const auto clean = RunProgram(kProgram, {"--decode", "--clean", "--format=jsonl", path});
    EXPECT_EQ(clean.out, "{\"address\":\"twice@example.com\",\"count\":2,\"first_file\":\"" + path +
                             "\",\"first_offset\":6,\"seen_in\":\"header+body\"}\n");
    // Without --decode the table holds the raw occurrence alone.
    const auto raw = RunProgram(kProgram, {"--format=csv", path});
    EXPECT_EQ(raw.out,
              "address,count,first_file,first_offset,seen_in\n"
              "twice@example.com,1," +
                  path + ",6,header\n");
}

TEST(Decode, WorksWithTheResultsFilesStandardInputAndQuiet) {
    TempFolder folder;
    // EncodedMails()[5] yields its address only once decoded. The comma form ends that address
    // with CRLF, and under -q the exit status alone still tells found (0) from none (1).
    const EncodedMail utf16 = EncodedMails()[5];
    const std::string path = folder.Write("utf16.txt", utf16.bytes);
    const auto comma = RunProgram(kProgram, {"--decode", "--format=comma", path});
    EXPECT_EQ(comma.out, "utf16.bom@example.com\r\n");
    // The same decoding applies to standard input read through a pipe when no path is given.
    ProgramOptions piped;
    piped.input = EncodedMails()[0].bytes;
    piped.inputThroughPipe = true;
    EXPECT_EQ(RunProgram(kProgram, {"--decode"}, piped).out,
              "sender@example.com\nhtml.only@example.com\n");
    EXPECT_EQ(RunProgram(kProgram, {"-q", "--decode", path}).exitCode, 0);
    EXPECT_EQ(RunProgram(kProgram, {"-q", path}).exitCode, 1);
}

// For a file of a little over 64 MiB, --decode leaves the base64 body undecoded, so only the raw
// From address is printed, with no message and status 0.
TEST(Decode, AFileOverTheSizeCapIsScannedRawOnly) {
    TempFolder folder;
    const std::string path = folder.Path("big.eml");
    {
        std::ofstream big(path, std::ios::binary);
        big << "From: raw@example.com\r\nContent-Transfer-Encoding: base64\r\n\r\n"
               "aGlkZGVuQGV4YW1wbGUuY29t\r\n";
        const std::string filler(1 << 20, 'x');
        for (int i = 0; i < 64; ++i) big << filler << "\r\n";
    }
    const auto result = RunProgram(kProgram, {"--decode", path});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "raw@example.com\n");
    EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace corvina
