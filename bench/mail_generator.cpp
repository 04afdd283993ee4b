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
constexpr uint64_t kPeople = 25000;

template <size_t N>
const char* Pick(SplitMix64& rng, const char* const (&pool)[N]) {
    return pool[rng.Below(N)];
}

// clang-format off
const char* const kFirstNames[] = {
    "john", "mary", "peter", "anna", "michael", "sarah", "david", "laura", "thomas", "julia",
    "james", "emma", "robert", "olivia", "daniel", "sophie", "martin", "lisa", "andreas", "claire",
    "jean", "pierre", "marie", "luca", "giulia", "hans", "juergen", "stefan", "katrin", "ingrid",
    "lars", "astrid", "pablo", "lucia", "jose", "carmen", "wei", "li", "yuki", "kenji", "ahmed",
    "fatima", "olga", "dmitri", "nora", "erik", "tom", "kim"};

const char* const kLastNames[] = {
    "smith", "johnson", "williams", "brown", "jones", "miller", "davis", "garcia", "wilson",
    "moore", "taylor", "anderson", "thomas", "martin", "white", "harris", "mueller", "schmidt",
    "schneider", "fischer", "weber", "meyer", "wagner", "becker", "dubois", "bernard", "laurent",
    "lefebvre", "rossi", "russo", "ferrari", "esposito", "jansen", "devries", "bakker", "visser",
    "nielsen", "hansen", "larsen", "berg", "ivanov", "petrov", "kowalski", "novak", "tanaka",
    "suzuki", "chen", "wang"};

// Display names with Latin-1 letters (ISO-8859-1 bytes), used in 8-bit text and encoded words.
const char* const kLatin1Names[] = {
    "J\374rgen M\374ller", "Fran\347ois Lef\350vre", "Ren\351e Dupr\351", "J\366rg Sch\344fer",
    "Se\361or N\372\361ez", "Bj\366rn \305str\366m", "Zo\353 Andr\351", "G\374nther Stra\337er"};

const char* const kCompanies[] = {
    "acme", "globex", "initech", "umbrella", "stark-industries", "wayne", "tyrell", "cyberdyne",
    "hooli", "vandelay", "soylent", "wonka", "oceanic", "blue-sun", "aperture", "black-mesa",
    "gringotts", "monarch", "nakatomi", "oscorp", "pied-piper", "prestige", "sirius", "spacely",
    "tricell", "veridian", "weyland", "yoyodyne", "zorg", "duff", "contoso", "fabrikam",
    "northwind", "adventure-works", "litware", "proseware", "beispiel", "exemple", "esempio",
    "voorbeeld"};

const char* const kTlds[] = {
    "com", "org", "net", "de", "fr", "co.uk", "com.au", "io", "info", "edu", "nl", "ch", "at", "es",
    "it", "co.jp"};

const char* const kFreemail[] = {
    "gmail.com", "yahoo.de", "web.de", "outlook.com", "gmx.net", "hotmail.co.uk", "mail.ru",
    "aol.com", "icloud.com", "protonmail.ch"};

const char* const kSubdomains[] = {
    "mail.", "lists.", "eng.", "corp.", "mx.", "support."};

const char* const kWords[] = {
    "the", "of", "and", "to", "in", "is", "you", "that", "it", "for", "on", "was", "with", "as",
    "have", "be", "at", "this", "from", "or", "by", "we", "an", "not", "are", "but", "can", "will",
    "all", "would", "there", "their", "what", "so", "up", "out", "if", "about", "who", "get",
    "which", "go", "me", "when", "make", "like", "time", "no", "just", "him", "know", "take",
    "people", "into", "year", "your", "good", "some", "could", "them", "see", "other", "than",
    "then", "now", "look", "only", "come", "its", "over", "think", "also", "back", "after", "use",
    "two", "how", "our", "work", "first", "well", "way", "even", "new", "want", "because", "any",
    "these", "give", "day", "most", "meeting", "report", "invoice", "attached", "please", "thanks",
    "regards", "project", "release", "build", "server", "patch", "review", "schedule", "tomorrow",
    "yesterday", "deadline", "customer", "contract", "update", "question", "team", "office",
    "budget", "quarter", "proposal", "draft", "version", "document", "issue", "support", "account",
    "password", "reset", "order", "shipping", "delivery", "payment", "received", "confirm",
    "request", "list", "subscribe", "unsubscribe", "digest", "archive", "forwarded", "message",
    "original", "conference", "agenda", "minutes", "slides", "feedback", "priority", "urgent",
    "holiday", "weekend", "lunch", "coffee", "call", "phone", "mobile", "download", "upload",
    "link", "website", "newsletter", "offer", "discount", "free", "limited", "today", "monday",
    "friday", "january"};

// Words with Latin-1 letters (ISO-8859-1 bytes).
const char* const kLatin1Words[] = {
    "f\374r", "Gr\374\337e", "Stra\337e", "caf\351", "na\357ve", "d\351j\340", "\374ber",
    "Z\374rich", "fran\347ais", "ma\361ana", "se\361or", "\304rger", "M\344rz", "Gen\350ve",
    "r\351sum\351", "\251 2020"};

const char* const kWeekdays[] = {
    "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// clang-format on
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Hex(SplitMix64& rng, size_t digits, bool upper = false) {
    static const char* lower = "0123456789abcdef";
    static const char* capital = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < digits; ++i) out += (upper ? capital : lower)[rng.Below(16)];
    return out;
}

std::string Number(uint64_t value) { return std::to_string(value); }

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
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

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Splits text into lines of at most `width` characters at spaces.
std::string Wrapped(const std::string& text, size_t width, const std::string& eol,
                    const std::string& prefix = "") {
    std::string out;
    size_t lineStart = out.size();
    out += prefix;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t next = text.find(' ', pos);
        if (next == std::string::npos) next = text.size();
        std::string_view word(text.data() + pos, next - pos);
        if (out.size() - lineStart + word.size() + 1 > width &&
            out.size() - lineStart > prefix.size()) {
            out += eol;
            lineStart = out.size();
            out += prefix;
        } else if (out.size() - lineStart > prefix.size()) {
            out += ' ';
        }
        out += word;
        pos = next + 1;
    }
    out += eol;
    return out;
}

}  // namespace

struct MailGenerator::Person {
    std::string display;  // may hold Latin-1 letters
    std::string local;
    std::string domain;
};

MailGenerator::Person MailGenerator::PersonAt(uint64_t index) const {
    SplitMix64 rng(kPopulationSeed ^ (index * 0x2545F4914F6CDD1DULL));
    const std::string first = Pick(rng, kFirstNames);
    const std::string last = Pick(rng, kLastNames);
    Person person;
    person.display = rng.Percent(5) ? std::string(Pick(rng, kLatin1Names))
                                    : Capitalized(first) + " " + Capitalized(last);
    switch (rng.Below(7)) {
        case 0:
            person.local = first + "." + last;
            break;
        case 1:
            person.local = first.substr(0, 1) + last;
            break;
        case 2:
            person.local = first + "_" + last;
            break;
        case 3:
            person.local = first;
            break;
        case 4:
            person.local = first + "." + last + Number(rng.Below(100));
            break;
        case 5:
            person.local = last + "-" + first;
            break;
        default:
            person.local = first + Number(rng.Between(1950, 2005));
            break;
    }
    if (rng.Percent(35)) {
        person.domain = Pick(rng, kFreemail);
    } else {
        person.domain = rng.Percent(20) ? Pick(rng, kSubdomains) : "";
        person.domain += Join({Pick(rng, kCompanies), ".", Pick(rng, kTlds)});
    }
    return person;
}

MailGenerator::Person MailGenerator::SomePerson() {
    // The least of three draws: a few people write most of the mail.
    const uint64_t index =
        std::min({rng_.Below(kPeople), rng_.Below(kPeople), rng_.Below(kPeople)});
    return PersonAt(index);
}

std::string MailGenerator::Address(const Person& person) {
    return Spelled(person.local + "@" + person.domain);
}

// Most addresses are written in lower case; some people and programs capitalise them.
std::string MailGenerator::Spelled(std::string address) {
    const uint64_t roll = rng_.Below(100);
    if (roll < 2) return Upper(address);
    if (roll < 5) {
        address = Capitalized(address);
        const size_t at = address.find('@');
        if (at + 1 < address.size()) {
            std::string domain = address.substr(at + 1);
            const size_t dot = domain.rfind('.');
            address = address.substr(0, at + 1) + Capitalized(domain.substr(0, dot)) +
                      Upper(domain.substr(dot));
        }
    }
    return address;
}

// Text that looks like an address to a careless eye: some are well-formed, most are not.
std::string MailGenerator::OddAddress() {
    const Person person = SomePerson();
    const std::string& local = person.local;
    const std::string& domain = person.domain;
    switch (rng_.Below(16)) {
        case 0:
            return local + "+" + Pick(rng_, kWords) + "@" + domain;
        case 1:
            return local + "@localhost";
        case 2:
            return local + "@" + Pick(rng_, kCompanies) + ".c0m";
        case 3:
            return local + "@my_" + domain;
        case 4:
            return "." + local + "@" + domain;
        case 5:
            return local + "@" + Pick(rng_, kCompanies) + "..com";
        case 6:
            return "-" + local + "@-" + Pick(rng_, kCompanies) + "-.example.org";
        case 7:
            return "_" + local + "@" + domain;
        case 8:
            return local.substr(0, 1) + ".." + local.substr(1) + "@" + domain;
        case 9:
            return local + ".@" + domain;
        case 10:
            return "@" + local;
        case 11:
            return local + "@" + domain.substr(0, domain.find('.')) + ".x";
        case 12:
            return Number(rng_.Between(1000, 99999999)) + "@" + domain;
        case 13:
            return "@.@";
        case 14:
            return local + "@" + domain + "@" + Pick(rng_, kFreemail);
        default:
            return Join({"bounce-", Number(rng_.Below(1000000)), "-", Hex(rng_, 8), "@bounces.",
                         Pick(rng_, kCompanies), ".com"});
    }
}

std::string MailGenerator::NameAndAddress(const Person& person) {
    const std::string address = Address(person);
    const bool latin1 = std::any_of(person.display.begin(), person.display.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 128; });
    if (latin1) return EncodedWord(person.display) + " <" + address + ">";
    switch (rng_.Below(6)) {
        case 0:
            return address;
        case 1:
            return address + " (" + person.display + ")";
        case 2: {
            const size_t space = person.display.find(' ');
            return "\"" + person.display.substr(space + 1) + ", " +
                   person.display.substr(0, space) + "\" <" + address + ">";
        }
        case 3:
            return "\"" + person.display + "\" <" + address + ">";
        default:
            return person.display + " <" + address + ">";
    }
}

// An RFC 2047 encoded word for a Latin-1 display name.
std::string MailGenerator::EncodedWord(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "=?ISO-8859-1?Q?";
    for (unsigned char c : text) {
        if (c == ' ') {
            out += '_';
        } else if (c >= 128 || c == '=' || c == '?' || c == '_') {
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "?=";
}

std::string MailGenerator::AddressList(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += NameAndAddress(SomePerson());
    }
    return out;
}

std::string MailGenerator::Host() {
    return Join({rng_.Percent(50) ? "mail" : "mx", Number(rng_.Below(20)), ".",
                 Pick(rng_, kCompanies), ".", Pick(rng_, kTlds)});
}

std::string MailGenerator::MessageId() {
    return Join({"<", Number(rng_.Between(1400000000, 1700000000)), ".", Hex(rng_, 12), ".",
                 Number(++messageCounter_), "@", Host(), ">"});
}

std::string MailGenerator::Date() {
    static const char* zones[] = {"+0000", "+0100", "+0200", "-0500", "-0800", "+0900"};
    const char* weekday = kWeekdays[rng_.Below(7)];
    const int day = static_cast<int>(rng_.Between(1, 28));
    const char* month = kMonths[rng_.Below(12)];
    const int year = static_cast<int>(rng_.Between(2015, 2023));
    const int hour = static_cast<int>(rng_.Below(24));
    const int minute = static_cast<int>(rng_.Below(60));
    const int second = static_cast<int>(rng_.Below(60));
    const char* zone = zones[rng_.Below(6)];
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %s", weekday, day, month, year,
                  hour, minute, second, zone);
    return text;
}

std::string MailGenerator::Subject() {
    std::string out = rng_.Percent(30) ? "Re: " : (rng_.Percent(5) ? "Fwd: " : "");
    const uint64_t words = rng_.Between(2, 7);
    for (uint64_t i = 0; i < words; ++i) {
        if (i) out += ' ';
        out += i ? Pick(rng_, kWords) : Capitalized(Pick(rng_, kWords));
    }
    if (rng_.Percent(5)) out += " " + EncodedWord(Pick(rng_, kLatin1Words));
    return out;
}

std::string MailGenerator::Word(bool latin1) {
    const uint64_t roll = rng_.Below(1000);
    if (roll < 25) return Number(rng_.Below(100000));
    if (roll < 35) {
        return Join({"https://www.", Pick(rng_, kCompanies), ".com/", Pick(rng_, kWords),
                     "?id=", Number(rng_.Below(10000)), "&lang=en"});
    }
    if (latin1 && roll < 150) return Pick(rng_, kLatin1Words);
    return Pick(rng_, kWords);
}

std::string MailGenerator::Sentence(bool latin1, bool html) {
    const uint64_t words = rng_.Between(6, 16);
    const uint64_t addressAt = rng_.Percent(12) ? rng_.Below(words + 1) : words + 2;
    std::string out;
    for (uint64_t i = 0; i <= words; ++i) {
        if (i == addressAt) {
            if (!out.empty()) out += ' ';
            out += AddressInContext(html);
        }
        if (i == words) break;
        if (!out.empty()) out += ' ';
        out += i ? Word(latin1) : Capitalized(Word(latin1));
    }
    const uint64_t end = rng_.Below(10);
    out += end < 8 ? "." : (end < 9 ? "?" : "!");
    return out;
}

std::string MailGenerator::AddressInContext(bool html) {
    const std::string address = rng_.Percent(80) ? Address(SomePerson()) : OddAddress();
    struct Context {
        const char* before;
        const char* after;
    };
    static const Context kPlain[] = {{"", ""},
                                     {"", ""},
                                     {"", ""},
                                     {"", ""},
                                     {"<", ">"},
                                     {"(", ")"},
                                     {"[", "]"},
                                     {"\"", "\""},
                                     {"'", "'"},
                                     {"", ","},
                                     {"", ";"},
                                     {"", ":"},
                                     {"", "?"},
                                     {"", "!"},
                                     {"mailto:", ""},
                                     {"", ".."},
                                     {"E-Mail:\240", ""},
                                     {"{", "}"},
                                     {"*", "*"},
                                     {"", "\240(work)"},
                                     {"\351", ""},
                                     {"`", "`"},
                                     {"|", "|"},
                                     {"~", "~"},
                                     {"#", "$"},
                                     {"%", "&"},
                                     {"=", "^"},
                                     {"\\", "/"},
                                     {"", "\t"},
                                     {"", "."}};
    static const Context kHtml[] = {{"&lt;", "&gt;"},  {"<b>", "</b>"},
                                    {"<td>", "</td>"}, {"mailto:", "?subject=Hello%20there"},
                                    {"", ""},          {"", "."}};
    if (html && rng_.Percent(60)) {
        if (rng_.Percent(50)) return "<a href=\"mailto:" + address + "\">" + address + "</a>";
        const Context& c = kHtml[rng_.Below(std::size(kHtml))];
        return c.before + address + c.after;
    }
    const Context& c = kPlain[rng_.Below(std::size(kPlain))];
    return c.before + address + c.after;
}

std::string MailGenerator::Paragraph(bool latin1, bool html) {
    std::string out;
    const uint64_t sentences = rng_.Between(2, 6);
    for (uint64_t i = 0; i < sentences; ++i) {
        if (i) out += ' ';
        out += Sentence(latin1, html);
    }
    return out;
}

std::string MailGenerator::Signature(const Person& person) {
    const std::string eol = Eol();
    std::string out = "-- " + eol + person.display + eol;
    out += Capitalized(Pick(rng_, kWords)) + " Manager | " +
           Capitalized(person.domain.substr(0, person.domain.find('.'))) + " GmbH" + eol;
    out += Join({"Tel. +49 30 ", Number(rng_.Between(1000000, 9999999)), " | Fax +49 30 ",
                 Number(rng_.Between(1000000, 9999999)), eol});
    out += "E-Mail: " + Address(person) + " | Web: https://www." + person.domain + "/" + eol;
    if (rng_.Percent(20)) out += eol + "Sent from my iPhone" + eol;
    return out;
}

std::string MailGenerator::TextBody(size_t bytes, bool latin1, const Person& sender) {
    const std::string eol = Eol();
    const Person recipient = SomePerson();
    std::string out =
        "Hi " + recipient.display.substr(0, recipient.display.find(' ')) + "," + eol + eol;
    const size_t signatureBytes = 200;
    while (out.size() + signatureBytes < bytes) {
        out += Wrapped(Paragraph(latin1, false), 72, eol) + eol;
        if (rng_.Percent(15)) {
            out += Join({"On ", Date(), ", ", NameAndAddress(SomePerson()), " wrote:", eol});
            const uint64_t quoted = rng_.Between(1, 3);
            for (uint64_t i = 0; i < quoted; ++i)
                out += Wrapped(Paragraph(latin1, false), 72, eol, "> ") + ">" + eol;
            out += eol;
        }
    }
    return out + Signature(sender);
}

std::string MailGenerator::HtmlBody(size_t bytes, const Person& sender) {
    const std::string eol = Eol();
    std::string out =
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        "charset=utf-8\"></head>" +
        eol + "<body style=\"font-family: Arial\">" + eol;
    while (out.size() + 200 < bytes)
        out += Wrapped("<p>" + Paragraph(false, true) + "</p>", 76, eol);
    const std::string address = Address(sender);
    out += "<p>-- <br>" + sender.display + "<br><a href=\"mailto:" + address + "\">" + address +
           "</a></p>" + eol + "</body></html>" + eol;
    return out;
}

// Quoted-printable with soft line breaks at 76 columns; a break may fall inside a word.
std::string MailGenerator::QuotedPrintable(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    const std::string eol = Eol();
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n') {
            if (column && (out.back() == ' ' || out.back() == '\t')) {
                const char last = out.back();
                out.back() = '=';
                out += last == ' ' ? "20" : "09";
            }
            out += eol;
            column = 0;
            continue;
        }
        const bool plain = (c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t';
        const size_t width = plain ? 1 : 3;
        if (column + width > 75) {
            out += "=" + eol;
            column = 0;
        }
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        column += width;
    }
    return out;
}

std::string MailGenerator::Base64Lines(size_t bytes) {
    const std::string eol = Eol();
    const size_t lineBytes = 76 + eol.size();
    const size_t lines = std::max<size_t>(1, bytes / lineBytes);
    std::string out;
    out.reserve(lines * lineBytes);
    for (size_t line = 0; line < lines; ++line) {
        // 57 bytes make one line of 76 characters; draw them 3 at a time.
        for (int group = 0; group < 19; ++group) {
            const uint64_t bits = rng_.Next();
            out += kBase64[(bits >> 18) & 63];
            out += kBase64[(bits >> 12) & 63];
            out += kBase64[(bits >> 6) & 63];
            out += kBase64[bits & 63];
        }
        if (line + 1 == lines) {
            out.resize(out.size() - 2);
            out += "==";
        }
        out += eol;
    }
    return out;
}

// A header field folded at spaces; continuation lines start with a tab.
std::string MailGenerator::FoldHeader(const std::string& name, const std::string& value) {
    return Wrapped(name + ": " + value, 76, Eol(), "\t").substr(1);
}

std::string MailGenerator::Headers(const Person& from, const std::string& contentType,
                                   const std::string& list) {
    const std::string eol = Eol();
    const std::string to = AddressList(rng_.Percent(70) ? 1 : rng_.Between(2, 12));
    const std::string firstTo = Address(SomePerson());
    std::string out = "Return-Path: <" + Address(from) + ">" + eol;
    out += "Delivered-To: " + firstTo + eol;
    const uint64_t hops = rng_.Between(2, 4);
    for (uint64_t i = 0; i < hops; ++i) {
        const std::string host = Host();
        out += Join({"Received: from ",
                     host,
                     " (",
                     host,
                     " [",
                     Number(rng_.Between(1, 223)),
                     ".",
                     Number(rng_.Below(256)),
                     ".",
                     Number(rng_.Below(256)),
                     ".",
                     Number(rng_.Below(256)),
                     "])",
                     eol,
                     "\tby ",
                     Host(),
                     " (Postfix) with ESMTPS id ",
                     Hex(rng_, 10, true),
                     eol,
                     "\tfor <",
                     firstTo,
                     ">; ",
                     Date(),
                     eol});
    }
    if (rng_.Percent(50)) {
        out += Join({"DKIM-Signature: v=1; a=rsa-sha256; c=relaxed/relaxed; d=", from.domain,
                     "; s=selector1;", eol, "\th=from:to:subject:date:message-id; bh=",
                     Base64Lines(90).substr(0, 44), "=;", eol, "\tb=", Base64Lines(180)});
        out += "Authentication-Results: mx.example.net; dkim=pass header.i=@" + from.domain +
               "; spf=pass smtp.mailfrom=" + Address(from) + eol;
    }
    out += FoldHeader("From", NameAndAddress(from));
    out += FoldHeader("To", to);
    if (rng_.Percent(40)) out += FoldHeader("Cc", AddressList(rng_.Between(1, 6)));
    if (rng_.Percent(15)) out += FoldHeader("Reply-To", NameAndAddress(SomePerson()));
    out += FoldHeader(
        "Subject", (list.empty() ? "" : "[" + list.substr(0, list.find('@')) + "] ") + Subject());
    out += "Date: " + Date() + eol;
    out += "Message-ID: " + MessageId() + eol;
    if (rng_.Percent(30)) {
        const std::string parent = MessageId();
        out += "In-Reply-To: " + parent + eol;
        out += FoldHeader("References", Join({MessageId(), " ", MessageId(), " ", parent}));
    }
    if (!list.empty()) {
        const std::string name = list.substr(0, list.find('@'));
        const std::string domain = list.substr(list.find('@') + 1);
        out += "List-Id: <" + name + "." + domain + ">" + eol;
        out += "List-Unsubscribe: <mailto:" + name + "-request@" + domain +
               "?subject=unsubscribe>," + eol + "\t<https://" + domain + "/mailman/options/" +
               name + ">" + eol;
        out += "List-Post: <mailto:" + list + ">" + eol;
        out += "Errors-To: " + name + "-bounces+" + from.local + "=" + from.domain + "@" + domain +
               eol;
        out += "Precedence: list" + eol;
    }
    if (rng_.Percent(30)) out += "X-Mailer: Microsoft Outlook 16.0" + eol;
    out += "MIME-Version: 1.0" + eol + "Content-Type: " + contentType + eol;
    return out;
}

std::string MailGenerator::ListAddress() {
    static const char* names[] = {"dev", "users", "announce", "general", "security", "jobs"};
    return Join({names[rng_.Below(6)], "@lists.", Pick(rng_, kCompanies), ".org"});
}

std::string MailGenerator::DigestEntry(size_t number) {
    const std::string eol = Eol();
    const Person from = SomePerson();
    std::string out = "Content-Type: message/rfc822" + eol + eol;
    out += "Message: " + Number(number) + eol;
    out += "Date: " + Date() + eol;
    out += FoldHeader("From", NameAndAddress(from));
    out += FoldHeader("To", AddressList(1));
    out += FoldHeader("Subject", Subject());
    out += "Message-ID: " + MessageId() + eol;
    out += "Content-Type: text/plain; charset=us-ascii" + eol + eol;
    out += TextBody(rng_.Between(800, 6000), false, from) + eol;
    return out;
}

std::string MailGenerator::Message(const MessageOptions& options) {
    crlf_ = options.crlf;
    const std::string eol = Eol();
    const Person sender = SomePerson();
    const std::string boundary =
        Join({"----=_Part_", Number(rng_.Below(100000)), "_", Hex(rng_, 8)});
    const std::string open = "--" + boundary + eol;
    const std::string close = "--" + boundary + "--" + eol;
    const std::string textType =
        options.latin1 ? "text/plain; charset=iso-8859-1" : "text/plain; charset=utf-8";
    const auto textPart = [&](size_t bytes) {
        const bool eightBit = options.latin1 && rng_.Percent(50);
        std::string body = TextBody(bytes, options.latin1, sender);
        return open + "Content-Type: " + textType + eol +
               "Content-Transfer-Encoding: " + (eightBit ? "8bit" : "quoted-printable") + eol +
               eol + (eightBit ? body : QuotedPrintable(body)) + eol;
    };

    std::string out;
    switch (options.kind) {
        case MessageKind::kPlain: {
            out = Headers(sender, "multipart/alternative; boundary=\"" + boundary + "\"",
                          rng_.Percent(15) ? ListAddress() : "");
            const size_t rest =
                options.targetBytes > out.size() ? options.targetBytes - out.size() : 0;
            out += eol + "This is a multi-part message in MIME format." + eol + eol;
            out += textPart(rest * 2 / 5);
            out += open + "Content-Type: text/html; charset=utf-8" + eol +
                   "Content-Transfer-Encoding: quoted-printable" + eol + eol +
                   QuotedPrintable(HtmlBody(rest / 2, sender)) + eol;
            out += close;
            break;
        }
        case MessageKind::kAttachment: {
            static const char* names[] = {"report-Q3.pdf",       "IMG_2041.jpg", "figures.xlsx",
                                          "contract-signed.pdf", "slides.pptx",  "backup.zip"};
            out = Headers(sender, "multipart/mixed; boundary=\"" + boundary + "\"", "");
            out += eol + "This is a multi-part message in MIME format." + eol + eol;
            out += textPart(rng_.Between(1000, 8000));
            const uint64_t count = rng_.Between(1, 3);
            const size_t rest =
                options.targetBytes > out.size() ? options.targetBytes - out.size() : 0;
            for (uint64_t i = 0; i < count; ++i) {
                const char* name = names[rng_.Below(6)];
                out += open + "Content-Type: application/octet-stream; name=\"" + name + "\"" +
                       eol + "Content-Disposition: attachment; filename=\"" + name + "\"" + eol +
                       "Content-Transfer-Encoding: base64" + eol + eol + Base64Lines(rest / count) +
                       eol;
            }
            out += close;
            break;
        }
        case MessageKind::kDigest: {
            const std::string list = ListAddress();
            const std::string name = list.substr(0, list.find('@'));
            const std::string domain = list.substr(list.find('@') + 1);
            out = Headers(sender, "multipart/mixed; boundary=\"" + boundary + "\"", list);
            out += eol + open + "Content-Type: text/plain; charset=us-ascii" + eol + eol;
            out +=
                Wrapped("Send " + name + " mailing list submissions to " + list +
                            " To subscribe or unsubscribe via the World Wide Web, visit https://" +
                            domain + "/mailman/listinfo/" + name +
                            " or, via email, send a message with subject or body 'help' to " +
                            name + "-request@" + domain +
                            " You can reach the person managing the list at " + name + "-owner@" +
                            domain +
                            ". When replying, please edit your Subject line so it is more specific "
                            "than \"Re: Contents of digest...\"",
                        72, eol) +
                eol;
            const std::string inner = boundary + "_digest";
            out += open + "Content-Type: multipart/digest; boundary=\"" + inner + "\"" + eol + eol;
            for (size_t number = 1; out.size() < options.targetBytes; ++number)
                out += "--" + inner + eol + DigestEntry(number);
            out += "--" + inner + "--" + eol + eol + close;
            break;
        }
    }
    return out;
}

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
        options.latin1 = rng.Percent(25);
        out += generator.Message(options);
    }
    out.resize(bytes);
    return out;
}

}  // namespace corvina::bench
