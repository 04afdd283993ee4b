// Deterministic generator of realistic mail text for the benchmarks: the same
// seed gives the same bytes on every machine and every run.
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
    kPlain,       // text and HTML alternatives, perhaps a small attachment
    kAttachment,  // a short text followed by base64 attachments up to the size
    kDigest,      // a mailing-list digest: many embedded messages up to the size
};

struct MessageOptions {
    MessageKind kind = MessageKind::kPlain;
    size_t targetBytes = 16 * 1024;  // the message grows to about this size
    bool crlf = true;                // CR LF line ends, or LF only
    bool latin1 = false;             // 8-bit Latin-1 text part besides the encoded ones
};

// Builds whole messages. Addresses come from a fixed population of people, so
// they repeat across messages the way correspondents do in a real mailbox.
class MailGenerator {
  public:
    explicit MailGenerator(uint64_t seed) : rng_(seed) {}

    std::string Message(const MessageOptions& options);

  private:
    struct Person;
    Person PersonAt(uint64_t index) const;
    Person SomePerson();

    std::string Address(const Person& person);
    std::string Spelled(std::string address);
    std::string OddAddress();
    std::string NameAndAddress(const Person& person);
    static std::string EncodedWord(const std::string& text);
    std::string AddressList(size_t count);
    std::string Host();
    std::string MessageId();
    std::string Date();
    std::string Subject();
    std::string Word(bool latin1);
    std::string Sentence(bool latin1, bool html);
    std::string AddressInContext(bool html);
    std::string Paragraph(bool latin1, bool html);
    std::string Signature(const Person& person);
    std::string TextBody(size_t bytes, bool latin1, const Person& sender);
    std::string HtmlBody(size_t bytes, const Person& sender);
    std::string QuotedPrintable(const std::string& text);
    std::string Base64Lines(size_t bytes);
    std::string FoldHeader(const std::string& name, const std::string& value);
    // `list` is the list's posting address, or empty for personal mail.
    std::string Headers(const Person& from, const std::string& contentType,
                        const std::string& list);
    std::string ListAddress();
    std::string DigestEntry(size_t number);

    std::string Eol() const { return crlf_ ? "\r\n" : "\n"; }

    SplitMix64 rng_;
    bool crlf_ = true;
    uint64_t messageCounter_ = 0;
};

// Mail text of about `bytes` bytes (a run of whole messages of mixed kinds).
std::string GenerateMailText(uint64_t seed, size_t bytes);

}  // namespace corvina::bench
