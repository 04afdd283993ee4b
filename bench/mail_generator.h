// Deterministic mail text for the benchmarks: the same seed gives the same bytes
// on every machine and every run. It varies what changes the cost of the address
// scan: how often "@" comes, how often an address comes again, near-misses that
// only the address test turns down, CR LF or LF line ends, and long stretches of
// unbroken lines without any "@" (base64 attachments). Message structure beyond
// that (encodings, character sets, MIME detail) does not change the scan's cost
// and is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvina::bench {

// splitmix64: small, fast, and good enough to vary text; no library state involved.
class SplitMix64 {
  public:
    explicit SplitMix64(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number in [0, bound); bound must not be 0.
    uint64_t Below(uint64_t bound) { return Next() % bound; }
    // A number in [low, high].
    uint64_t Between(uint64_t low, uint64_t high) { return low + Below(high - low + 1); }
    // True with the given chance in percent.
    bool Percent(unsigned chance) { return Below(100) < chance; }

  private:
    uint64_t state_;
};

enum class MessageKind {
    kPlain,       // prose with addresses, a text and an HTML version
    kAttachment,  // a short text followed by base64 attachments up to the size
    kDigest,      // a mailing-list digest: many short messages up to the size
};

struct MessageOptions {
    MessageKind kind = MessageKind::kPlain;
    size_t targetBytes = 16 * 1024;  // the message grows to about this size
    bool crlf = true;                // CR LF line ends, or LF only
};

// Builds whole messages. Addresses come from a fixed population in which a few
// people write most of the mail, so they repeat across messages the way
// correspondents do in a real mailbox; every message also brings addresses of
// its own (its message ID) and near-misses.
class MailGenerator {
  public:
    explicit MailGenerator(uint64_t seed) : rng_(seed) {}

    std::string Message(const MessageOptions& options);

  private:
    struct Person {
        std::string name;
        std::string address;
    };
    static Person PersonAt(uint64_t index);
    Person SomePerson();
    std::string NearMiss();
    std::string AddressInProse(bool html);
    std::string Host();
    std::string Date();
    std::string Sentence(bool html);
    std::string Paragraphs(size_t bytes, bool html);
    std::string AddressField(const char* name, const Person& first, uint64_t count);
    std::string Headers(const Person& from, const std::string& contentType);
    std::string Base64Lines(size_t bytes);
    std::string DigestEntry();

    SplitMix64 rng_;
    std::string eol_ = "\r\n";
    uint64_t messageCounter_ = 0;
};

// Mail text of exactly `bytes` bytes (a run of messages of mixed kinds).
std::string GenerateMailText(uint64_t seed, size_t bytes);

}  // namespace corvina::bench
