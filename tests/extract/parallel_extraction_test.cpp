#include "extract/parallel_extraction.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "extract/chunked_file_reader.h"
#include "extract/extraction_run.h"
#include "file_contents.h"
#include "generated_text.h"
#include "special_files.h"
#include "temp_folder.h"

namespace corvina {
namespace {

// Everything a run shows: each file's new addresses as they come, each
// failure where it comes, and at the end what the run learned.
class LoggingSink : public ReadSink {
  public:
    std::vector<std::string> log;
    void Found(const std::vector<std::string_view>& addresses) override {
        for (const std::string_view address : addresses) log.emplace_back(address);
    }
    void Scanned(std::size_t bytes) override { scanned += bytes; }
    std::size_t scanned = 0;
};

// The same, taking its time over each file's addresses.
class SlowSink : public LoggingSink {
  public:
    void Found(const std::vector<std::string_view>& addresses) override {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        LoggingSink::Found(addresses);
    }
};

std::string Describe(const AddressRecord& record) {
    return record.address + " x" + std::to_string(record.count) + " in " +
           std::to_string(record.firstFile) + " at " + std::to_string(record.firstOffset) +
           " places " + std::to_string(record.seenIn);
}

std::vector<std::string> Outcome(const ExtractionRun& run, LoggingSink& sink) {
    std::vector<std::string> outcome = sink.log;
    outcome.push_back("scanned " + std::to_string(sink.scanned));
    for (const AddressRecord& record : run.records()) outcome.push_back(Describe(record));
    return outcome;
}

// Where two outcomes part, for a readable failure message.
std::string FirstDifference(const std::vector<std::string>& got,
                            const std::vector<std::string>& expected) {
    for (std::size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
        const std::string a = i < got.size() ? got[i] : "(nothing)";
        const std::string b = i < expected.size() ? expected[i] : "(nothing)";
        if (a != b) return "at " + std::to_string(i) + ": got " + a + ", expected " + b;
    }
    return "";
}

// The reference: one file after the other through the read loop.
std::vector<std::string> ReadOneByOne(const std::vector<std::string>& paths, bool knowledge,
                                      std::size_t chunkSize) {
    ExtractionRun run(knowledge ? ExtractionRun::Knowledge::kGather
                                : ExtractionRun::Knowledge::kOff);
    LoggingSink sink;
    for (std::size_t index = 0; index < paths.size(); ++index) {
        try {
            ChunkedFileReader reader(paths[index], chunkSize);
            run.ReadFile(reader, index, sink);
        } catch (const FileReadError& error) {
            sink.log.push_back(std::string("failed: ") + error.what());
        }
    }
    return Outcome(run, sink);
}

template <typename Sink = LoggingSink>
std::vector<std::string> ReadInParallel(const std::vector<std::string>& paths,
                                        const ParallelSettings& settings) {
    std::vector<ParallelInput> inputs;
    for (const std::string& path : paths) inputs.push_back({path, false});
    ExtractionRun run(settings.knowledge ? ExtractionRun::Knowledge::kGather
                                         : ExtractionRun::Knowledge::kOff);
    Sink sink;
    ParallelExtraction parallel(inputs, settings);
    for (std::size_t index = 0; index < paths.size(); ++index) {
        try {
            if (parallel.Open(index, nullptr)) parallel.Read(index, run, index, sink);
        } catch (const FileReadError& error) {
            sink.log.push_back(std::string("failed: ") + error.what());
        }
    }
    return Outcome(run, sink);
}

// Files that put addresses, header lines and mbox separators at every kind of
// unit boundary, with files that cannot be read and empty ones between them.
std::vector<std::string> MixedInputs(const testing::TempFolder& folder) {
    std::vector<std::string> paths;
    paths.push_back(folder.Write("generated-1.txt", testing::GeneratedText(1, 30000)));
    paths.push_back(folder.Write("empty.txt", ""));
    paths.push_back(folder.Path("vanished.eml"));
    paths.push_back(folder.Write("generated-2.mbox", testing::GeneratedText(2, 12000)));
    std::filesystem::create_directory(folder.Path("a-folder"));
    paths.push_back(folder.Path("a-folder"));
    testing::MakeFifo(folder.Path("fifo"));
    paths.push_back(folder.Path("fifo"));
    // One piece longer than many units, an address that runs over several
    // units, and the same address in the other letter case after them.
    paths.push_back(folder.Write("long-pieces.txt",
                                 "x " + std::string(500, 'a') + "@example.com " +
                                     "first.part.of.a.rather.long.name@sub.domain.example.org\r\n" +
                                     std::string(40000, 'b') + "@example.com " +
                                     "FIRST.PART.OF.A.RATHER.LONG.NAME@SUB.DOMAIN.EXAMPLE.ORG."));
    // Mbox messages whose separators and header lines fall on unit boundaries.
    std::string mbox;
    for (int i = 0; i < 40; ++i) {
        mbox += "From sender" + std::to_string(i) + "@example.com Mon Jan 1 00:00:00 2024\r\n";
        mbox += "Message-ID: <id" + std::to_string(i) + "@example.com>\r\n";
        mbox += "To: to" + std::to_string(i % 7) + "@example.com,\r\n  cc" + std::to_string(i % 3) +
                "@example.com\r\n";
        // Candidates the address test turns down, in header lines and body lines.
        mbox += "Cc: user" + std::to_string(i) + "@host.c, x@1.2.3." + std::to_string(i) + "\r\n";
        mbox += "Content-Type: " + std::string(i % 5 == 0 ? "message/rfc822" : "text/plain") +
                "\r\n\r\n";
        mbox += "References: <id" + std::to_string(i % 4) + "@example.com>\r\n\r\n";
        mbox += "Body to" + std::to_string(i % 9) + "@example.com and id" + std::to_string(i % 6) +
                "@example.com.\n--b\nX-Message-ID: late" + std::to_string(i) + "@example.com\n" +
                "near" + std::to_string(i) + "@miss.x.\n\n";
    }
    paths.push_back(folder.Write("mail.mbox", mbox));
    // A mailing list's archive: a few addresses over and over, so that units
    // sort out their repeats, some only after their first slices; its
    // messages begin and end across units and slices.
    std::string archive;
    for (int i = 0; archive.size() < 100000; ++i) {
        archive += "From member" + std::to_string(i % 5) + "@list.example.org Tue\n";
        archive += "To: list@example.org, Member" + std::to_string(i % 3) + "@List.Example.Org\n";
        archive += "References: <thread" + std::to_string(i % 4) + "@list.example.org>\n\n";
        archive += "Reply to list@example.org or member" + std::to_string(i % 5) +
                   "@list.example.org" +
                   (i % 11 == 0 ? " new" + std::to_string(i) + "@x.example" : "") + "\n";
    }
    paths.push_back(folder.Write("list-archive.mbox", archive));
    paths.push_back(folder.Write("generated-3.txt", testing::GeneratedText(3, 50000)));
    for (const char* sample : {"plain-text.eml", "multipart-attachment.eml",
                               "quotes-and-lf-lines.eml", "mailing-list-digest.eml"}) {
        paths.push_back(std::string(CORVINA_SAMPLES_DIR) + "/" + sample);
    }
    return paths;
}

TEST(ParallelExtraction, GivesWhatReadingOneFileAfterTheOtherGives) {
    testing::TempFolder folder;
    const std::vector<std::string> paths = MixedInputs(folder);
    for (const bool knowledge : {false, true}) {
        for (const std::size_t chunkSize :
             {std::size_t{3}, std::size_t{1000}, std::size_t{ChunkedFileReader::kChunkSize}}) {
            const std::vector<std::string> expected = ReadOneByOne(paths, knowledge, chunkSize);
            for (const unsigned threads : {1u, 2u, 8u}) {
                for (const std::int64_t unitSize :
                     {std::int64_t{7}, std::int64_t{4099}, std::int64_t{1} << 20}) {
                    ParallelSettings settings;
                    settings.threads = threads;
                    settings.unitSize = unitSize;
                    settings.chunkSize = chunkSize;
                    settings.knowledge = knowledge;
                    EXPECT_EQ(FirstDifference(ReadInParallel(paths, settings), expected), "")
                        << "knowledge " << knowledge << ", chunk " << chunkSize << ", threads "
                        << threads << ", unit " << unitSize;
                }
            }
        }
    }
}

// A unit is read from its first line that leaves the same state whatever came
// before it: with a unit starting at every byte of a message whose folded
// lines, attached message and mbox separator lie just after the boundary, the
// places are those of a reading from the start.
TEST(ParallelExtraction, PlacesAreTheSameWhereverAUnitStarts) {
    const std::string message =
        "From: a@example.com\n"
        "References: <r1@example.com>\n"
        "  <r2@example.com>\n"
        "Content-Type: message/rfc822\n"
        "\n"
        "Message-ID: <inner@example.com>\n"
        "\t<folded-inner@example.com>\n"
        "Cc: c@example.com\n"
        "\n"
        "body b@example.com\n"
        "- item d@example.com\n"
        "From e@example.com Mon\n"
        "To: t@example.com\n"
        "X-Long: f@example.com\n"
        "\n"
        "plain p@example.com\n";
    std::string withCrLf;
    for (const char c : message) withCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    testing::TempFolder folder;
    for (const std::string& text : {message, withCrLf}) {
        const std::vector<std::string> paths = {folder.Write("message.eml", text)};
        const std::vector<std::string> expected =
            ReadOneByOne(paths, true, ChunkedFileReader::kChunkSize);
        for (std::int64_t unitSize = 20; unitSize <= 140; ++unitSize) {
            ParallelSettings settings;
            settings.threads = 2;
            settings.unitSize = unitSize;
            settings.knowledge = true;
            EXPECT_EQ(FirstDifference(ReadInParallel(paths, settings), expected), "")
                << "unit " << unitSize << ", line ends of " << text.size() << " bytes";
        }
    }
}

// A stand-in for decoding: the text of a whole input read backwards, with an
// address named after its length after it; an input holding "refuse" cannot
// be made into texts.
std::vector<OriginText> BackwardsText(std::string_view bytes) {
    if (bytes.find("refuse") != std::string_view::npos) throw std::runtime_error("refused");
    std::vector<OriginText> texts;
    texts.push_back({std::string(bytes.rbegin(), bytes.rend()), TextOrigin{0, 0, Place::kBody}});
    texts.push_back({"size" + std::to_string(bytes.size()) + "@example.net",
                     TextOrigin{bytes.size(), 1, Place::kHeader}});
    return texts;
}

// Tells each failure instead of passing it on, so that a run goes on after it.
class TellingSink : public LoggingSink {
  public:
    bool Attempt(ReadStage stage, const std::function<void()>& action) override {
        try {
            action();
            return true;
        } catch (const std::exception& error) {
            log.push_back("stage " + std::to_string(static_cast<int>(stage)) + ": " + error.what());
            return false;
        }
    }
};

// The texts of inputs read whole follow their bytes, as the command line reads
// a file's decoded texts after it; inputs over the limit have none.
TEST(ParallelExtraction, TextsOfWholeInputsFollowTheirBytes) {
    testing::TempFolder folder;
    std::vector<std::string> paths = MixedInputs(folder);
    paths.insert(paths.begin() + 2, folder.Write("refused.txt", "refuse me@example.com"));
    constexpr std::size_t kLimit = 20000;  // between the sizes of the inputs
    const auto expected = [&](bool knowledge) {
        ExtractionRun run(knowledge ? ExtractionRun::Knowledge::kGather
                                    : ExtractionRun::Knowledge::kOff);
        TellingSink sink;
        for (std::size_t index = 0; index < paths.size(); ++index) {
            try {
                ChunkedFileReader reader(paths[index]);
                if (!run.ReadFile(reader, index, sink) ||
                    static_cast<std::size_t>(reader.length()) > kLimit)
                    continue;
                std::vector<OriginText> texts;
                if (!sink.Attempt(ReadStage::kScan,
                                  [&] { texts = BackwardsText(testing::ReadFile(paths[index])); }))
                    continue;
                for (const OriginText& text : texts)
                    sink.Found(Views(run.ReadText(text.text, index, text.origin)));
            } catch (const FileReadError& error) {
                sink.log.push_back(std::string("failed: ") + error.what());
            }
        }
        return Outcome(run, sink);
    };
    for (const bool knowledge : {false, true}) {
        const std::vector<std::string> reference = expected(knowledge);
        ASSERT_NE(std::find(reference.begin(), reference.end(), "stage 1: refused"),
                  reference.end());
        // Of the ten other inputs read whole, some are under the limit, some over.
        const auto texts = std::count_if(reference.begin(), reference.end(), [](auto& line) {
            return line.rfind("size", 0) == 0 && line.find("@example.net") != std::string::npos;
        });
        ASSERT_GT(texts, knowledge ? 2 : 1);
        ASSERT_LT(texts, knowledge ? 20 : 10);
        for (const unsigned threads : {1u, 2u, 8u}) {
            for (const std::int64_t unitSize : {std::int64_t{4099}, std::int64_t{1} << 20}) {
                ParallelSettings settings;
                settings.threads = threads;
                settings.unitSize = unitSize;
                settings.knowledge = knowledge;
                settings.wholeInputTexts = BackwardsText;
                settings.wholeInputLimit = kLimit;
                EXPECT_EQ(FirstDifference(ReadInParallel<TellingSink>(paths, settings), reference),
                          "")
                    << "knowledge " << knowledge << ", threads " << threads << ", unit "
                    << unitSize;
            }
        }
    }
}

// However little may be read ahead, the unit the consumer waits for is read.
TEST(ParallelExtraction, GoesOnWithTheSmallestBudget) {
    testing::TempFolder folder;
    const std::vector<std::string> paths = MixedInputs(folder);
    ParallelSettings settings;
    settings.threads = 4;
    settings.unitSize = 512;
    settings.knowledge = true;
    settings.budget = 1;
    EXPECT_EQ(FirstDifference(ReadInParallel(paths, settings),
                              ReadOneByOne(paths, true, ChunkedFileReader::kChunkSize)),
              "");
}

// Inputs passed over are dropped; those taken give what they give alone.
TEST(ParallelExtraction, InputsPassedOverAreLeftOut) {
    testing::TempFolder folder;
    const std::string first = folder.Write("first", "one@example.com two@example.com");
    const std::string skipped = folder.Write("skipped", "skipped@example.com");
    const std::string last = folder.Write("last", testing::GeneratedText(9, 40000));
    ParallelSettings settings;
    settings.unitSize = 1000;
    settings.knowledge = true;
    ParallelExtraction parallel({{first}, {skipped}, {skipped}, {last}}, settings);
    ExtractionRun run(ExtractionRun::Knowledge::kGather);
    LoggingSink sink;
    ASSERT_TRUE(parallel.Open(0, nullptr));
    EXPECT_TRUE(parallel.Read(0, run, 0, sink));
    // Opened, and then passed over without being read.
    ASSERT_TRUE(parallel.Open(1, nullptr));
    ASSERT_TRUE(parallel.Open(3, nullptr));
    EXPECT_TRUE(parallel.Read(3, run, 3, sink));

    ExtractionRun expectedRun(ExtractionRun::Knowledge::kGather);
    LoggingSink expectedSink;
    for (const auto& [path, index] : {std::pair{first, 0}, std::pair{last, 3}}) {
        ChunkedFileReader reader(path);
        expectedRun.ReadFile(reader, static_cast<std::size_t>(index), expectedSink);
    }
    EXPECT_EQ(FirstDifference(Outcome(run, sink), Outcome(expectedRun, expectedSink)), "");
}

// The limit of open files lowered so that only `more` files can be opened
// beside those open now, for one scope. A new file takes the lowest free
// number, which must lie under the limit.
class OpenFileLimit {
  public:
    explicit OpenFileLimit(rlim_t more) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        std::vector<bool> used;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            const std::size_t fd = std::stoul(entry.path().filename().string());
            if (fd >= used.size()) used.resize(fd + 1);
            used[fd] = true;
        }
        rlim_t limit = 0;
        for (rlim_t free = 0; free < more; ++limit)
            if (limit >= used.size() || !used[limit]) ++free;
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(saved_.rlim_cur, limit);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

  private:
    rlimit saved_{};
};

// A file read ahead is closed once its last unit is scanned, so that many
// threads reading many small files hold few of them open: a run never meets
// "Too many open files" where reading one file after the other would not.
TEST(ParallelExtraction, HoldsFewFilesOpen) {
    testing::TempFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 600; ++i) {
        paths.push_back(folder.Write("msg-" + std::to_string(i) + ".eml",
                                     "To: user" + std::to_string(i) + "@example.com\n"));
    }
    const std::vector<std::string> expected =
        ReadOneByOne(paths, false, ChunkedFileReader::kChunkSize);
    ParallelSettings settings;
    settings.threads = 8;
    const OpenFileLimit limit(32);
    // A consumer slower than the workers, which read ahead as far as they may.
    EXPECT_EQ(FirstDifference(ReadInParallel<SlowSink>(paths, settings), expected), "");
}

// Standard input is not read ahead: the consumer is told to read it itself.
TEST(ParallelExtraction, LeavesStandardInputToTheCaller) {
    testing::TempFolder folder;
    const std::string file = folder.Write("file", "a@example.com");
    ParallelExtraction parallel({{"-", true}, {file}}, ParallelSettings{});
    EXPECT_FALSE(parallel.Open(0, nullptr));
    EXPECT_TRUE(parallel.Open(1, nullptr));
}

// A run given up halfway stops its workers without waiting for the rest.
TEST(ParallelExtraction, StopsWhenLeftHalfway) {
    testing::TempFolder folder;
    std::vector<ParallelInput> inputs;
    const std::string big = folder.Write("big", testing::GeneratedText(4, 300000));
    for (int i = 0; i < 50; ++i) inputs.push_back({big});
    ParallelSettings settings;
    settings.chunkSize = 64;
    auto parallel = std::make_unique<ParallelExtraction>(inputs, settings);
    ExtractionRun run;
    LoggingSink sink;
    ASSERT_TRUE(parallel->Open(0, nullptr));
    EXPECT_TRUE(parallel->Read(0, run, 0, sink));
    parallel.reset();
    EXPECT_FALSE(sink.log.empty());
}

}  // namespace
}  // namespace corvina
