/*
 * Produces deterministic synthetic mail: people come from a fixed population derived from their
 * index alone, and every other choice is drawn from one seeded stream in the generator, so the
 * output depends only on the seed and the order of calls. Message sets the line ending, then
 * builds headers, bodies and MIME parts through helpers that all draw from rng_ and append eol_.
 * SomePerson feeds addresses into headers, prose and quote lines, while NearMiss and
 * AddressInProse mix in near-addresses and the punctuation around them. messageCounter_ is shared
 * by Message's boundary, Headers' Message-ID and DigestEntry, so it rises across messages.
 * GenerateMailText chains messages of mixed kinds from one generator and cuts the result to an
 * exact length.
 */
#include "mail_generator.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace corvina::bench {
namespace {

// The population is the same for every file and every seed, so an address seen
// in one message turns up again in others.
constexpr uint64_t kPopulationSeed = 0x636F7276696E6121ULL;
// Size of the population; an index drawn below it names one person through PersonAt.
constexpr uint64_t kPeople = 30000;

// The pool size comes from the array type, so a pool can grow or shrink without touching any
// caller.
template <size_t N>
const char* Pick(SplitMix64& rng, const char* const (&pool)[N]) {
    return pool[rng.Below(N)];
}

// clang-format off
const char* const kFirstNames[] = {
    "john", "mary", "peter", "anna", "michael", "sarah", "david", "laura", "thomas", "julia",
    "james", "emma", "robert", "olivia", "daniel", "sophie", "martin", "lisa", "andreas", "claire",
    "jean", "pierre", "marie", "luca", "giulia", "hans", "stefan", "katrin", "lars", "astrid",
    "pablo", "lucia", "wei", "yuki", "kenji", "ahmed", "fatima", "olga", "dmitri", "nora"};

const char* const kLastNames[] = {
    "smith", "johnson", "williams", "brown", "jones", "miller", "davis", "garcia", "wilson",
    "moore", "taylor", "anderson", "martin", "white", "harris", "mueller", "schmidt", "fischer",
    "weber", "meyer", "dubois", "bernard", "laurent", "rossi", "russo", "ferrari", "jansen",
    "bakker", "nielsen", "hansen", "berg", "ivanov", "kowalski", "novak", "tanaka", "chen"};

const char* const kCompanies[] = {
    "acme", "globex", "initech", "umbrella", "stark-industries", "wayne", "tyrell", "cyberdyne",
    "hooli", "vandelay", "soylent", "wonka", "oceanic", "blue-sun", "aperture", "black-mesa",
    "monarch", "nakatomi", "pied-piper", "contoso", "fabrikam", "northwind", "beispiel", "exemple"};

const char* const kTlds[] = {
    "com", "org", "net", "de", "fr", "co.uk", "com.au", "io", "info", "edu", "nl", "ch"};

const char* const kFreemail[] = {
    "gmail.com", "yahoo.de", "web.de", "outlook.com", "gmx.net", "hotmail.co.uk", "mail.ru",
    "icloud.com"};

const char* const kWords[] = {
    "the", "of", "and", "to", "in", "is", "you", "that", "it", "for", "on", "was", "with", "as",
    "have", "be", "at", "this", "from", "or", "by", "we", "an", "not", "are", "but", "can", "will",
    "all", "would", "there", "their", "what", "so", "up", "out", "if", "about", "who", "get",
    "which", "when", "make", "like", "time", "just", "know", "take", "people", "into", "year",
    "your", "good", "some", "could", "them", "see", "other", "than", "then", "now", "also",
    "after", "work", "first", "new", "because", "meeting", "report", "invoice", "attached",
    "please", "thanks", "regards", "project", "release", "server", "review", "schedule",
    "tomorrow", "deadline", "customer", "contract", "update", "question", "team", "budget",
    "proposal", "draft", "version", "document", "issue", "support", "account", "order",
    "delivery", "payment", "confirm", "request", "list", "digest", "forwarded", "message",
    "agenda", "minutes", "feedback", "urgent", "holiday", "call", "phone", "link", "newsletter",
    "offer", "today", "monday", "12", "2020", "100"};
// clang-format on

std::string Number(uint64_t value) { return std::to_string(value); }

// Each digit is its own draw of 16, so Hex(rng, 8) takes eight values from the stream.
std::string Hex(SplitMix64& rng, size_t digits) {
    static const char* digitsOf = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < digits; ++i) out += digitsOf[rng.Below(16)];
    return out;
}

// Only an ASCII lowercase first letter changes; empty text and text starting with a capital or a
// digit come back as they were.
std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// ASCII only: every byte outside a to z, such as "@" and ".", stays as it is.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Concatenates in the order written. The parts of a braced list are evaluated
// left to right, unlike the operands of "+", so the random draws made inside
// them come in the same order whichever compiler builds this.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

// Splits text into lines of at most `width` characters at spaces, each line
// starting with `prefix`.
std::string Wrapped(const std::string& text, size_t width, const std::string& eol,
                    const std::string& prefix = "") {
    // The first line starts with the prefix too; lineLength counts it, so a line holds no word yet
    // exactly when lineLength equals prefix.size().
    std::string out = prefix;
    size_t lineLength = out.size();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = text.find(' ', pos);
        if (next == std::string::npos) next = text.size();
        const std::string_view word(text.data() + pos, next - pos);
        // A word moves to a new line only when the current line already has one, so a word longer
        // than width stays whole on its own line. Example with width 10 and "aaaa bbbb cc": the
        // line reaches 9 after "bbbb", and 9 + 1 + 2 > 10 puts "cc" on the next line.
        if (lineLength > prefix.size() && lineLength + 1 + word.size() > width) {
            out += eol + prefix;
            lineLength = prefix.size();
        } else if (lineLength > prefix.size()) {
            out += ' ';
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
        // Stepping one past the space means two spaces in a row give an empty word, which still
        // adds a separating space, so the spacing survives.
        pos = next + 1;
    }
    // The result always ends with eol, so callers can append pieces back to back.
    return out + eol;
}

}  // namespace

// Seeds a fresh stream from the index alone, so one index gives the same name and address in every
// generator and every run, and the member stream is not touched.
MailGenerator::Person MailGenerator::PersonAt(uint64_t index) {
    SplitMix64 rng(kPopulationSeed ^ (index * 0x2545F4914F6CDD1DULL));
    const std::string first = Pick(rng, kFirstNames);
    const std::string last = Pick(rng, kLastNames);
    std::string local;
    // Four local-part styles, each 1 in 4; "john" and "smith" give john.smith, jsmith, john_smith,
    // or john followed by a year from 1950 to 2005.
    switch (rng.Below(4)) {
        case 0:
            local = first + "." + last;
            break;
        case 1:
            local = first.substr(0, 1) + last;
            break;
        case 2:
            local = first + "_" + last;
            break;
        default:
            local = first + Number(rng.Between(1950, 2005));
            break;
    }
    // 35 in 100 people use a shared mail domain from kFreemail; the rest get a company name and an
    // ending, drawn in that order inside Join.
    const std::string domain = rng.Percent(35)
                                   ? std::string(Pick(rng, kFreemail))
                                   : Join({Pick(rng, kCompanies), ".", Pick(rng, kTlds)});
    // The display name is capitalized while the address stays lowercase.
    return {Capitalized(first) + " " + Capitalized(last), local + "@" + domain};
}

MailGenerator::Person MailGenerator::SomePerson() {
    // The least of three draws: a few people write most of the mail.
    const uint64_t index =
        std::min({rng_.Below(kPeople), rng_.Below(kPeople), rng_.Below(kPeople)});
    Person person = PersonAt(index);
    // Some people and programs write an address in capitals: a repeat all the same.
    if (rng_.Percent(3)) person.address = Upper(person.address);
    return person;
}

// Text that holds "@" like an address: most fail the address test or hold no
// "."; a local part ending in "." passes, and a bounce address is new every time.
std::string MailGenerator::NearMiss() {
    // Starts from a real population address, so the local part and domain match ones that occur
    // elsewhere in the text.
    const std::string address = SomePerson().address;
    const std::string local = address.substr(0, address.find('@'));
    const std::string domain = address.substr(address.find('@') + 1);
    // Eight cases, each with a chance of 1 in 8; case 6 puts a second "@" after the whole address.
    switch (rng_.Below(8)) {
        case 0:
            return Join({local, "+", Pick(rng_, kWords), "@", domain});
        case 1:
            return local + "@localhost";
        case 2:
            return Join({local, "@", Pick(rng_, kCompanies), ".c0m"});
        case 3:
            return "." + address;
        case 4:
            return Join({local, "@", Pick(rng_, kCompanies), "..com"});
        case 5:
            return local + ".@" + domain;
        case 6:
            return Join({address, "@", Pick(rng_, kFreemail)});
        default:
            return Join({"bounce-", Number(rng_.Below(1000000)), "-", Hex(rng_, 8), "@bounces.",
                         Pick(rng_, kCompanies), ".com"});
    }
}

// An address, or now and then a near-miss, with the punctuation people and
// mail programs put around one.
std::string MailGenerator::AddressInProse(bool html) {
    // About 87 in 100 inserted addresses come from the population and the rest from NearMiss.
    const std::string address = rng_.Percent(87) ? SomePerson().address : NearMiss();
    // In HTML half of them become a mailto link, which puts the same address into the text twice.
    if (html && rng_.Percent(50)) {
        return Join({"<a href=\"mailto:", address, "\">", address, "</a>"});
    }
    struct Context {
        const char* before;
        const char* after;
    };
    // The last one: a no-break space glues the next word on.
    static const Context kContexts[] = {
        {"", ""},   {"", ""},   {"", ""},           {"", ""},     {"<", ">"},      {"(", ")"},
        {"[", "]"}, {"'", "'"}, {"*", "*"},         {"\"", "\""}, {"", ","},       {"", ";"},
        {"", ":"},  {"", "?"},  {"", "!"},          {"", "."},    {"mailto:", ""}, {"&lt;", "&gt;"},
        {"", "\t"}, {"", ".."}, {"", "\240(work)"},
    };
    // Four of the 21 entries add nothing, so a bare address comes about 4 times in 21.
    const Context& context = kContexts[rng_.Below(std::size(kContexts))];
    return Join({context.before, address, context.after});
}

// A host such as "mail7." or "mx12." followed by a company and an ending; the number is below 20.
std::string MailGenerator::Host() {
    return Join({rng_.Percent(50) ? "mail" : "mx", Number(rng_.Below(20)), ".",
                 Pick(rng_, kCompanies), ".", Pick(rng_, kTlds)});
}

// Each draw is made in a statement of its own: the order in which a call's
// arguments are evaluated is up to the compiler.
std::string MailGenerator::Date() {
    const auto day = static_cast<int>(rng_.Between(1, 28));
    const char* month = rng_.Percent(50) ? "Mar" : "Oct";
    const auto year = static_cast<int>(rng_.Between(2015, 2023));
    const auto hour = static_cast<int>(rng_.Below(24));
    const auto minute = static_cast<int>(rng_.Below(60));
    // 48 bytes is ample for the longest result, a two-digit day and a four-digit year, about 23
    // characters.
    char text[48];
    std::snprintf(text, sizeof text, "%d %s %d %02d:%02d +0100", day, month, year, hour, minute);
    return text;
}

std::string MailGenerator::Sentence(bool html) {
    // 6 to 16 words; with a chance of 12 in 100 the address goes before word addressAt, where
    // addressAt equal to words puts it after the last word, while words + 2 is never reached and
    // so adds none.
    const uint64_t words = rng_.Between(6, 16);
    const uint64_t addressAt = rng_.Percent(12) ? rng_.Below(words + 1) : words + 2;
    std::string out;
    for (uint64_t i = 0; i <= words; ++i) {
        if (i == addressAt) {
            if (!out.empty()) out += ' ';
            out += AddressInProse(html);
        }
        if (i == words) break;
        if (!out.empty()) out += ' ';
        // Only the first word of a sentence is capitalized.
        out += i ? Pick(rng_, kWords) : Capitalized(Pick(rng_, kWords));
    }
    // How often a full stop comes matters to the ripgrep pipeline the
    // benchmarks compare with: its pattern needs one in every match.
    const uint64_t end = rng_.Below(10);
    // The end mark is a full stop 8 times in 10, and a question or exclamation mark 1 time in 10
    // each.
    out += end < 8 ? "." : (end < 9 ? "?" : "!");
    return out;
}

// Paragraphs of prose up to about `bytes`; in plain text a reply now and then
// quotes an earlier message under a line naming its writer.
std::string MailGenerator::Paragraphs(size_t bytes, bool html) {
    std::string out;
    // Stops once the text reaches bytes, so it usually overshoots by up to one paragraph; bytes of
    // 0 gives an empty string.
    while (out.size() < bytes) {
        // Quoting happens only in plain text, and a quoted paragraph's lines start with "> ".
        const bool quoted = !html && rng_.Percent(15);
        if (quoted) {
            const Person writer = SomePerson();
            out += Join({"On ", Date(), ", ", writer.name, " <", writer.address, "> wrote:", eol_});
        }
        std::string paragraph;
        for (uint64_t sentences = rng_.Between(2, 6); sentences > 0; --sentences) {
            if (!paragraph.empty()) paragraph += ' ';
            paragraph += Sentence(html);
        }
        if (html) {
            out += Wrapped("<p>" + paragraph + "</p>", 76, eol_);
        } else {
            // The extra eol leaves a blank line between paragraphs.
            out += Wrapped(paragraph, 72, eol_, quoted ? "> " : "") + eol_;
        }
    }
    return out;
}

// A header field of `count` names and addresses, folded onto lines that start
// with a tab.
std::string MailGenerator::AddressField(const char* name, const Person& first, uint64_t count) {
    std::string field = Join({name, ": ", first.name, " <", first.address, ">"});
    // count includes the first person, so count 3 adds two more drawn people; callers pass at
    // least 1.
    for (uint64_t more = count - 1; more > 0; --more) {
        const Person person = SomePerson();
        field += Join({", ", person.name, " <", person.address, ">"});
    }
    // Wrapping with a tab prefix also puts a tab at the very start, and substr(1) drops it, so
    // only continuation lines begin with a tab.
    return Wrapped(field, 76, eol_, "\t").substr(1);
}

std::string MailGenerator::Headers(const Person& from, const std::string& contentType) {
    std::string out = "Return-Path: <" + from.address + ">" + eol_;
    const Person to = SomePerson();
    // Two to four Received hops; each names one host twice in its from part and another in its by
    // part, and every hop carries the same recipient drawn once above.
    for (uint64_t hops = rng_.Between(2, 4); hops > 0; --hops) {
        const std::string host = Host();
        out += Join({"Received: from ", host, " (", host, ")", eol_});
        out += Join({"\tby ", Host(), " with ESMTPS id ", Hex(rng_, 10), eol_});
        out += Join({"\tfor <", to.address, ">; ", Date(), eol_});
    }
    out += AddressField("From", from, 1);
    // 70 in 100 messages have a single recipient; the rest have 2 to 12.
    out += AddressField("To", to, rng_.Percent(70) ? 1 : rng_.Between(2, 12));
    if (rng_.Percent(40)) {
        // Drawing the count in a statement of its own fixes its place in the stream ahead of the
        // draws made by SomePerson.
        const uint64_t count = rng_.Between(1, 6);
        out += AddressField("Cc", SomePerson(), count);
    }
    out += Join({"Subject: ", Capitalized(Pick(rng_, kWords)), " ", Pick(rng_, kWords), " ",
                 Pick(rng_, kWords), eol_});
    out += "Date: " + Date() + eol_;
    // The counter is raised before use and only grows, so Message-IDs differ within one generator
    // even when the random parts repeat.
    out += Join({"Message-ID: <", Number(rng_.Between(1400000000, 1700000000)), ".", Hex(rng_, 12),
                 ".", Number(++messageCounter_), "@", Host(), ">", eol_});
    // The empty line after Content-Type ends the header block.
    out += "MIME-Version: 1.0" + eol_ + "Content-Type: " + contentType + eol_ + eol_;
    return out;
}

// Lines of 76 base64 characters: long pieces without any "@".
std::string MailGenerator::Base64Lines(size_t bytes) {
    static const char kBase64[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Line count is bytes over one full line including eol, at least 1; bytes of 7800 with CR LF
    // gives 7800 / 78 = 100 lines.
    const size_t lines = std::max<size_t>(1, bytes / (76 + eol_.size()));
    std::string out;
    out.reserve(lines * (76 + eol_.size()));
    for (size_t line = 0; line < lines; ++line) {
        // 19 groups of 4 characters make the 76; each group takes the low 24 bits of one draw, 6
        // bits per character, and drops the higher bits.
        for (int group = 0; group < 19; ++group) {
            const uint64_t bits = rng_.Next();
            for (int shift = 18; shift >= 0; shift -= 6) out += kBase64[(bits >> shift) & 63];
        }
        out += eol_;
    }
    return out;
}

// One short message for a digest: its own From, Date and Message-ID lines, a blank line, then 800
// to 6000 bytes of plain prose.
std::string MailGenerator::DigestEntry() {
    const Person from = SomePerson();
    return Join({"From: ", from.name, " <", from.address, ">", eol_, "Date: ", Date(), eol_,
                 "Message-ID: <", Hex(rng_, 16), ".", Number(++messageCounter_), "@", Host(), ">",
                 eol_, eol_, Paragraphs(rng_.Between(800, 6000), false)});
}

std::string MailGenerator::Message(const MessageOptions& options) {
    // Every helper reads eol_, so it is set before anything is built; one generator can switch
    // line ends from message to message.
    eol_ = options.crlf ? "\r\n" : "\n";
    const Person sender = SomePerson();
    // The boundary takes the counter before Headers raises it; since the counter only grows, each
    // message in a run gets its own boundary.
    const std::string boundary = "----=_Part_" + Number(messageCounter_);
    const std::string open = "--" + boundary + eol_;
    const auto typed = [&](const char* type) {
        return Join({type, "; boundary=\"", boundary, "\""});
    };
    // The bytes still missing to the target, or 0 when the text already exceeds it, so the
    // unsigned subtraction cannot wrap.
    const auto rest = [&](const std::string& out) {
        return options.targetBytes > out.size() ? options.targetBytes - out.size() : 0;
    };

    std::string out;
    switch (options.kind) {
        case MessageKind::kPlain: {
            // The text part gets 2/5 and the HTML part 1/2 of what is left after the headers; with
            // 10000 bytes left that is 4000 and 5000, each overshooting by up to a paragraph.
            out = Headers(sender, typed("multipart/alternative"));
            const size_t bytes = rest(out);
            out += open + "Content-Type: text/plain" + eol_ + eol_;
            out += Paragraphs(bytes * 2 / 5, false);
            out += Join({"-- ", eol_, sender.name, eol_, "E-Mail: ", sender.address, eol_});
            out += open + "Content-Type: text/html" + eol_ + eol_ + Paragraphs(bytes / 2, true);
            break;
        }
        case MessageKind::kAttachment: {
            out = Headers(sender, typed("multipart/mixed"));
            out += open + "Content-Type: text/plain" + eol_ + eol_;
            out += Paragraphs(rng_.Between(1000, 8000), false);
            const uint64_t count = rng_.Between(1, 3);
            // Measured after the text part and split evenly: 90000 bytes left and 3 attachments
            // give about 30000 bytes of base64 each.
            const size_t bytes = rest(out);
            for (uint64_t i = 0; i < count; ++i) {
                out += open + "Content-Type: application/octet-stream" + eol_ +
                       "Content-Transfer-Encoding: base64" + eol_ + eol_;
                out += Base64Lines(bytes / count);
            }
            break;
        }
        case MessageKind::kDigest: {
            const std::string list = Join({"dev@lists.", Pick(rng_, kCompanies), ".org"});
            out = Headers(sender, typed("multipart/digest"));
            out += Wrapped("Send submissions to " + list + " and questions to the list owner at " +
                               list.substr(0, 3) + "-owner" + list.substr(3) + ".",
                           72, eol_);
            while (out.size() < options.targetBytes) out += eol_ + open + DigestEntry();
            break;
        }
    }
    return out + "--" + boundary + "--" + eol_;
}

// A second stream, kept apart from the generator's own, chooses each message's kind, size and line
// ends: 70 in 100 plain, 20 with attachments, 10 digests. The extra MiB reserved covers the last
// message's overshoot, and resize then cuts it to exactly bytes, usually in mid-message.
std::string GenerateMailText(uint64_t seed, size_t bytes) {
    MailGenerator generator(seed);
    SplitMix64 rng(seed ^ 0x5DEECE66DULL);
    std::string out;
    out.reserve(bytes + 1024 * 1024);
    while (out.size() < bytes) {
        MessageOptions options;
        const uint64_t roll = rng.Below(100);
        options.kind = roll < 70 ? MessageKind::kPlain
                                 : (roll < 90 ? MessageKind::kAttachment : MessageKind::kDigest);
        options.targetBytes = options.kind == MessageKind::kPlain ? rng.Between(4000, 40000)
                                                                  : rng.Between(20000, 200000);
        options.crlf = rng.Percent(90);
        out += generator.Message(options);
    }
    out.resize(bytes);
    return out;
}

}  // namespace corvina::bench
