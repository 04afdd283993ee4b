// Throughput of the streaming address scan on mail text and on text built to be
// awkward, and of the plain reference on mail text: what the streaming scan buys.
// The *Knowledge runs feed the stream that also counts each address and tells
// where it was seen: what gathering that knowledge costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "extract/address_knowledge.h"
#include "extract/address_stream.h"
#include "extract/knowledge_stream.h"
#include "extract/reference_extractor.h"
#include "mail_generator.h"

namespace {

using corvina::bench::SplitMix64;

constexpr size_t kTextBytes = 16 * 1024 * 1024;
constexpr size_t kFileChunk = 32767;  // what the file reader hands over

const std::string& MailText() {
    static const std::string text = corvina::bench::GenerateMailText(7, kTextBytes);
    return text;
}

// Space-separated tokens made by `token` until the text is full.
template <typename MakeToken>
std::string Tokens(MakeToken token) {
    SplitMix64 rng(11);
    std::string text;
    text.reserve(kTextBytes + 64 * 1024);
    while (text.size() < kTextBytes) {
        text += token(rng);
        text += rng.Percent(10) ? "\r\n" : " ";
    }
    text.resize(kTextBytes);
    return text;
}

std::string Letters(SplitMix64& rng, size_t count) {
    std::string out(count, 'a');
    for (char& c : out) c = static_cast<char>('a' + rng.Below(26));
    return out;
}

// Many "@" and no address: handles, "at" signs in prose, e-mail-like words without a dot.
const std::string& AtStorm() {
    static const std::string text = Tokens([](SplitMix64& rng) {
        switch (rng.Below(4)) {
            case 0:
                return "@" + Letters(rng, rng.Between(3, 12));
            case 1: {
                const std::string user = Letters(rng, rng.Between(1, 8));
                return user + "@" + Letters(rng, rng.Between(1, 8));
            }
            case 2:
                return std::string("@");
            default:
                return std::string("@@@.@");
        }
    });
    return text;
}

// Pieces that pass the cheap checks and fail only the address pattern.
const std::string& NearMisses() {
    static const std::string text = Tokens([](SplitMix64& rng) {
        const std::string local = Letters(rng, rng.Between(3, 10));
        const std::string host = Letters(rng, rng.Between(3, 10));
        switch (rng.Below(4)) {
            case 0:
                return local + "+tag@" + host + ".com";
            case 1:
                return local + "@" + host + ".c0m";
            case 2:
                return local + "@" + host + "..org";
            default:
                return "." + local + "@" + host + ".net";
        }
    });
    return text;
}

// Long pieces: addresses with local parts of thousands of characters, and
// pieces longer than any address may be, with "@" sprinkled through them.
const std::string& LongPieces() {
    static const std::string text = Tokens([](SplitMix64& rng) {
        if (rng.Percent(50)) return Letters(rng, rng.Between(1000, 20000)) + "@example.com";
        std::string piece = Letters(rng, rng.Between(40000, 200000));
        for (size_t at = rng.Below(500); at < piece.size(); at += 1 + rng.Below(1000))
            piece[at] = '@';
        return piece;
    });
    return text;
}

// Domains of up to 16,000 one-letter labels, the deepest matches a piece can
// ask for; half of them fail only at their last byte.
const std::string& LabelChains() {
    static const std::string text = Tokens([](SplitMix64& rng) {
        std::string piece = "x@";
        for (size_t labels = rng.Between(1, 16000); labels > 0; --labels) piece += "b.";
        piece += rng.Percent(50) ? "cd" : "c";
        return piece;
    });
    return text;
}

// One piece without end: nothing but "@" signs.
const std::string& OnlyAtSigns() {
    static const std::string text(kTextBytes, '@');
    return text;
}

// Prose with no "@" at all: the floor of the scan's cost.
const std::string& NoAtSigns() {
    static const std::string text = [] {
        std::string mail = MailText();
        std::replace(mail.begin(), mail.end(), '@', '#');
        return mail;
    }();
    return text;
}

// The plain stream of a fresh run.
struct PlainRun {
    corvina::SeenAddressSet seen;
    corvina::AddressStream stream{seen};
};

// The stream of a fresh run that gathers knowledge.
struct KnowledgeRun {
    corvina::SeenAddressSet seen;
    corvina::AddressKnowledge knowledge;
    corvina::KnowledgeStream stream{seen, knowledge, 0};
};

// Feeds the text in parts of range(0) bytes, a fresh run per iteration.
template <typename Run = PlainRun>
void Feed(benchmark::State& state, const std::string& text) {
    const size_t part = static_cast<size_t>(state.range(0));
    size_t addresses = 0;
    for (auto _ : state) {
        Run run;
        auto& stream = run.stream;
        const std::string_view all(text);
        for (size_t at = 0; at < all.size(); at += part) {
            auto found = stream.Feed(all.substr(at, part));
            benchmark::DoNotOptimize(found.data());
            addresses += found.size();
        }
        addresses += stream.Finish().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["addresses"] = benchmark::Counter(static_cast<double>(addresses) /
                                                     static_cast<double>(state.iterations()));
}

// The whole text through the reference in one go, a fresh run per iteration.
void BM_ReferenceMailText(benchmark::State& state) {
    size_t addresses = 0;
    for (auto _ : state) {
        auto found = corvina::reference::ExtractAddresses(MailText());
        benchmark::DoNotOptimize(found.data());
        addresses += found.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MailText().size()));
    state.counters["addresses"] = benchmark::Counter(static_cast<double>(addresses) /
                                                     static_cast<double>(state.iterations()));
}

void BM_MailText(benchmark::State& state) { Feed(state, MailText()); }
void BM_NoAtSigns(benchmark::State& state) { Feed(state, NoAtSigns()); }
void BM_AtStorm(benchmark::State& state) { Feed(state, AtStorm()); }
void BM_NearMisses(benchmark::State& state) { Feed(state, NearMisses()); }
void BM_LongPieces(benchmark::State& state) { Feed(state, LongPieces()); }
void BM_LabelChains(benchmark::State& state) { Feed(state, LabelChains()); }
void BM_OnlyAtSigns(benchmark::State& state) { Feed(state, OnlyAtSigns()); }
void BM_MailTextKnowledge(benchmark::State& state) { Feed<KnowledgeRun>(state, MailText()); }
void BM_NoAtSignsKnowledge(benchmark::State& state) { Feed<KnowledgeRun>(state, NoAtSigns()); }
void BM_AtStormKnowledge(benchmark::State& state) { Feed<KnowledgeRun>(state, AtStorm()); }

}  // namespace

BENCHMARK(BM_MailText)->Arg(kFileChunk)->Arg(1 << 20)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoAtSigns)->Arg(kFileChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtStorm)->Arg(kFileChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearMisses)->Arg(kFileChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongPieces)->Arg(kFileChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelChains)->Arg(kFileChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnlyAtSigns)->Arg(kFileChunk)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MailTextKnowledge)->Arg(kFileChunk)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoAtSignsKnowledge)->Arg(kFileChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtStormKnowledge)->Arg(kFileChunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceMailText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
