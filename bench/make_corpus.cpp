// make-corpus: writes a deterministic mail corpus for the benchmarks.
//
//   make-corpus OUTDIR [--files N] [--megabytes M] [--seed S]
//   make-corpus --single-file SIZE_GIB PATH
//   make-corpus --version    (the generator version, recorded in the corpus)
//
// The same arguments give byte-identical output on every run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "mail_generator.h"

namespace fs = std::filesystem;
using corvina::bench::GenerateMailText;
using corvina::bench::MailGenerator;
using corvina::bench::MessageKind;
using corvina::bench::MessageOptions;
using corvina::bench::SplitMix64;

namespace {

// Used when --seed is not given, and always by --single-file.
constexpr uint64_t kDefaultSeed = 20240229;
// Raised whenever a change to the generator changes its output, so that a corpus
// written by an older generator is recognised and written again.
constexpr int kGeneratorVersion = 2;
constexpr size_t kMiB = 1024 * 1024;
// Marks a finished corpus; a run that was interrupted leaves none behind.
constexpr const char* kCompleteMarker = ".corpus-complete";

// Folders for every message but digests, which go to the list folders; each file draws its folder,
// so folder sizes vary.
const char* const kFolders[] = {"inbox", "inbox/2019",   "inbox/2020/q1",    "inbox/2020/q2",
                                "sent",  "archive/2016", "archive/2017/old", "spam"};
const char* const kListFolders[] = {"lists/dev", "lists/announce"};

// Defaults when only OUTDIR is given: 4000 files, about 300 MiB in all.
struct CorpusPlan {
    size_t files = 4000;
    size_t megabytes = 300;
    uint64_t seed = kDefaultSeed;
};

struct FilePlan {
    MessageOptions options;
    std::string path;       // relative to the corpus folder
    bool scalable = false;  // its size may change to meet the requested total
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make-corpus: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: make-corpus OUTDIR [--files N] [--megabytes M] [--seed S]\n"
                 "       make-corpus --single-file SIZE_GIB PATH\n"
                 "       make-corpus --version\n");
    std::exit(2);
}

// Decimal only; rejects empty text, trailing characters, a value too large (errno set), and a
// leading "-", which strtoull would otherwise accept by negating.
uint64_t ParseNumber(const char* text, const char* what) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno || end == text || *end || text[0] == '-')
        Fail(std::string("bad ") + what + ": " + text);
    return value;
}

// A short write is fatal, and the message reports errno as fwrite left it.
void WriteAll(std::FILE* file, std::string_view bytes, const std::string& path) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        Fail("cannot write " + path + ": " + std::strerror(errno));
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("cannot create " + path.string() + ": " + std::strerror(errno));
    WriteAll(file, bytes, path.string());
    // fclose is checked because buffered bytes can fail when they are finally flushed.
    if (std::fclose(file) != 0) Fail("cannot write " + path.string() + ": " + std::strerror(errno));
}

// Decides every file's kind and size first, so the sizes can be scaled to the total.
std::vector<FilePlan> PlanFiles(const CorpusPlan& plan) {
    // Draws from plan.seed alone, so the same arguments give the same plan.
    SplitMix64 rng(plan.seed);
    std::vector<FilePlan> files(plan.files);
    // No large files below 100 files, otherwise one per 500 files and at least 2; 4000 files give
    // 8.
    const size_t large = plan.files >= 100 ? std::max<size_t>(2, plan.files / 500) : 0;
    size_t fixedBytes = 0;
    size_t scalableBytes = 0;
    for (size_t i = 0; i < plan.files; ++i) {
        MessageOptions& options = files[i].options;
        const uint64_t roll = rng.Below(100);
        // Large files are spread through the corpus, every (files / large)th one.
        if (large && i % (plan.files / large) == plan.files / large / 2) {
            options.kind = rng.Percent(50) ? MessageKind::kAttachment : MessageKind::kDigest;
            options.targetBytes = rng.Between(3 * kMiB, 8 * kMiB);
        } else if (roll < 70) {
            options.kind = MessageKind::kPlain;
            // The product of two draws divided by 30000 leans toward small sizes: plain messages
            // run from 2000 to just under 32000 bytes.
            options.targetBytes = 2000 + rng.Below(30000) * rng.Below(30000) / 30000;
        } else if (roll < 92) {
            options.kind = MessageKind::kAttachment;
            // 30000 plus up to 999 squared, about one megabyte at most before scaling.
            options.targetBytes = 30000 + rng.Below(1000) * rng.Below(1000);
            files[i].scalable = true;
        } else {
            options.kind = MessageKind::kDigest;
            options.targetBytes = 100000 + rng.Below(900000);
            files[i].scalable = true;
        }
        // One file in ten uses LF line ends.
        options.crlf = !rng.Percent(10);
        (files[i].scalable ? scalableBytes : fixedBytes) += options.targetBytes;

        const char* folder = options.kind == MessageKind::kDigest
                                 ? kListFolders[rng.Below(std::size(kListFolders))]
                                 : kFolders[rng.Below(std::size(kFolders))];
        char name[32];
        // The name carries the index, so names stay unique across folders; five digits of padding
        // cover up to 99999 files.
        std::snprintf(name, sizeof name, "msg-%05zu.eml", i);
        files[i].path = std::string(folder) + "/" + name;
    }
    // Attachments and digests absorb the difference to the requested total.
    const size_t wanted = plan.megabytes * kMiB;
    // Only scalable files change, all by one factor; if fixed files already reach the requested
    // total nothing is scaled. Wanting 300 MiB with 120 MiB fixed and 90 MiB scalable gives a
    // scale of 2.
    if (scalableBytes && wanted > fixedBytes) {
        const double scale = static_cast<double>(wanted - fixedBytes) / scalableBytes;
        for (FilePlan& file : files)
            if (file.scalable)
                file.options.targetBytes = static_cast<size_t>(file.options.targetBytes * scale);
    }
    return files;
}

void WriteCorpus(const fs::path& outDir, const CorpusPlan& plan) {
    std::error_code error;
    // The marker is removed before any file is written, so an interrupted run leaves no marker
    // behind.
    fs::remove(outDir / kCompleteMarker, error);
    size_t total = 0;
    const std::vector<FilePlan> files = PlanFiles(plan);
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path path = outDir / files[i].path;
        fs::create_directories(path.parent_path(), error);
        if (error) Fail("cannot create " + path.parent_path().string() + ": " + error.message());
        // Each file's seed comes from the corpus seed and its index alone, so its bytes do not
        // depend on other files; i + 1 keeps file 0 from getting the bare corpus seed.
        MailGenerator generator(SplitMix64(plan.seed ^ (0xA0761D6478BD642FULL * (i + 1))).Next());
        const std::string message = generator.Message(files[i].options);
        WriteFile(path, message);
        total += message.size();
    }
    // Written last, it records the arguments and kGeneratorVersion, so a caller can tell whether
    // an existing corpus matches.
    char marker[128];
    std::snprintf(marker, sizeof marker, "files=%zu megabytes=%zu seed=%llu generator=%d\n",
                  plan.files, plan.megabytes, static_cast<unsigned long long>(plan.seed),
                  kGeneratorVersion);
    WriteFile(outDir / kCompleteMarker, marker);
    std::printf("make-corpus: wrote %zu files, %zu bytes, to %s\n", files.size(), total,
                outDir.c_str());
}

// One big file made of a block of generated mail written over and over.
void WriteSingleFile(const char* sizeText, const fs::path& path) {
    char* end = nullptr;
    const double gib = std::strtod(sizeText, &end);
    // Accepts sizes above 0 up to 1024 GiB; !(gib > 0) also turns down NaN.
    if (end == sizeText || *end || !(gib > 0) || gib > 1024)
        Fail(std::string("bad size: ") + sizeText);
    const auto wanted = static_cast<uint64_t>(gib * 1024 * kMiB);
    // An 8 MiB block is repeated and the last copy cut, so the file has exactly wanted bytes; 0.01
    // GiB is about 10.2 MiB, one whole block plus a cut one.
    const std::string block = GenerateMailText(kDefaultSeed, 8 * kMiB);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("cannot create " + path.string() + ": " + std::strerror(errno));
    for (uint64_t written = 0; written < wanted;) {
        const size_t part = static_cast<size_t>(std::min<uint64_t>(block.size(), wanted - written));
        WriteAll(file, std::string_view(block.data(), part), path.string());
        written += part;
    }
    if (std::fclose(file) != 0) Fail("cannot write " + path.string() + ": " + std::strerror(errno));
    std::printf("make-corpus: wrote %llu bytes to %s\n", static_cast<unsigned long long>(wanted),
                path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) Usage();
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h") Usage();
    if (first == "--version") {
        std::printf("make-corpus generator %d\n", kGeneratorVersion);
        return 0;
    }
    if (first == "--single-file") {
        if (argc != 4) Usage();
        WriteSingleFile(argv[2], argv[3]);
        return 0;
    }
    CorpusPlan plan;
    for (int i = 2; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Every option takes a value, so an option in last place is a usage error.
        if (i + 1 >= argc) Usage();
        if (option == "--files") {
            plan.files = ParseNumber(argv[++i], "file count");
        } else if (option == "--megabytes") {
            plan.megabytes = ParseNumber(argv[++i], "size");
        } else if (option == "--seed") {
            plan.seed = ParseNumber(argv[++i], "seed");
        } else {
            Usage();
        }
    }
    if (plan.files == 0) Fail("--files must be at least 1");
    WriteCorpus(argv[1], plan);
    return 0;
}
