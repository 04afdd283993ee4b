#include "header_context.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ascii_case.h"
#include "separator_lines.h"

namespace corvina {
namespace {

constexpr std::string_view kMboxSeparator = "From ";
constexpr std::string_view kBoundaryStart = "--";
// Enough of a Content-Type value for the media types looked for.
constexpr std::size_t kMediaTypeKept = 32;

constexpr std::array<std::string_view, 4> kIdentifierNames = {"message-id", "in-reply-to",
                                                              "references", "content-id"};
constexpr std::string_view kIdentifierSuffix = "-message-id";
constexpr std::array<std::string_view, 2> kMessageTypes = {"message/rfc822", "message/global"};

unsigned char LowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
}

// Printable ASCII other than ":", as in a field name.
bool IsNameByte(unsigned char c) { return c >= 33 && c <= 126 && c != ':'; }

// The first byte in [at, end) that is no name byte, or `end`.
const char* NameEnd(const char* at, const char* end) {
    while (at != end && IsNameByte(static_cast<unsigned char>(*at))) ++at;
    return at;
}

// From within a body line that is no separator, skips the body lines after
// it that cannot start a header block either: everything about them is as
// about this one, so only their line ends need finding. Returns the line end
// the caller goes on from (the CR of a CR LF), or `end`.
const char* SkipPlainBodyLines(const char* at, const char* end) {
    const char* lineEnd = NextLineEndBeforeMaybeSeparator(at, end);
    // `at` is no line end, so a line feed found has a byte before it.
    if (lineEnd != end && *lineEnd == '\n' && lineEnd[-1] == '\r') --lineEnd;
    return lineEnd;
}

}  // namespace

HeaderContext::HeaderContext(std::uint64_t start, Opening opening, std::vector<Run>&& runs,
                             std::string&& mediaType)
    : fed_(start), runs_(std::move(runs)), mediaType_(std::move(mediaType)) {
    runs_.clear();
    mediaType_.clear();
    // A body line's place is known from its start, as StartLine gives it.
    inBlock_ = opening == Opening::kHeaderBlock;
    linePlace_ = inBlock_ ? Place::kUndecided : Place::kBody;
    runs_.push_back({start, linePlace_});
}

void HeaderContext::Restart(std::uint64_t start, Opening opening) {
    *this = HeaderContext(start, opening, std::move(runs_), std::move(mediaType_));
}

// Read in a header block, a line that is no field and no continuation ends
// the block (and a blank line may open another, the header of an attached
// message); read in the body, every line but a separator is body. So after
// a line that is neither, nor blank, the body goes on in both, with no field
// open and nothing the lines before left that is read again before the next
// separator clears it (the media type is read only in a header block).
HeaderContext::LineEffect HeaderContext::LineAfter(std::string_view line) {
    if (line.starts_with(kMboxSeparator) || line.starts_with(kBoundaryStart))
        return LineEffect::kSeparator;
    const auto nameEnd =
        static_cast<std::size_t>(NameEnd(line.data(), line.data() + line.size()) - line.data());
    // A lead of name bytes up to the end of what is held may still become a
    // separator or a field.
    if (nameEnd == line.size()) return LineEffect::kDepends;
    const char after = line[nameEnd];
    if (nameEnd > 0 && after == ':') return LineEffect::kDepends;  // a field
    if (nameEnd == 0 && (after == ' ' || after == '\t' || after == '\r' || after == '\n'))
        return LineEffect::kDepends;  // a continuation or a blank line
    return LineEffect::kPlain;
}

void HeaderContext::BeginPart() {
    runs_.clear();
    runs_.push_back({fed_, linePlace_});
    carriedPlace_ = linePlace_;
    resolvedCarried_ = Place::kUndecided;
    lineCarried_ = true;
}

void HeaderContext::Feed(std::string_view bytes) {
    BeginPart();
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    for (const char* at = begin; at != end;) {
        const auto c = static_cast<unsigned char>(*at);
        if (pendingCR_) {
            pendingCR_ = false;
            if (c == '\n') {
                ++at;
                continue;
            }
        }
        if (c == '\r' || c == '\n') {
            pendingCR_ = c == '\r';
            ++at;
            EndLine(fed_ + static_cast<std::uint64_t>(at - begin));
            continue;
        }
        switch (reading_) {
            case Reading::kRest:
                // A plain body line is followed by more of them most of the time.
                at = inBlock_ || isSeparator_ ? NextLineEnd(at, end) : SkipPlainBodyLines(at, end);
                continue;
            case Reading::kLead:
                if (inBlock_ && lineLength_ == 0) {
                    const char* const afterColon = StartFieldAt(at, end);
                    if (afterColon != at) {
                        at = afterColon;
                        continue;
                    }
                }
                // Past its first bytes, a header line's lead is its field name
                // until a byte that is no name byte decides the line.
                if (inBlock_ && lineLength_ > 0 && !mayBeMbox_ && !mayBeBoundary_ &&
                    IsNameByte(c)) {
                    at = ReadName(at, end);
                    continue;
                }
                Lead(c);
                break;
            case Reading::kValue:
                Value(c);
                break;
        }
        ++at;
    }
    fed_ += bytes.size();
}

void HeaderContext::Finish() {
    BeginPart();
    if (linePlace_ == Place::kUndecided) NotAField();
}

Place HeaderContext::PlaceAt(std::uint64_t offset) const {
    if (offset < runs_.front().start) return carriedPlace_;
    if (lastRun_ >= runs_.size() || offset < runs_[lastRun_].start) lastRun_ = 0;
    // Asked in order of offset, it is mostly in the run found last or one of
    // the next few; a search takes the rest.
    for (int step = 0; step < 4; ++step, ++lastRun_) {
        if (lastRun_ + 1 == runs_.size() || offset < runs_[lastRun_ + 1].start)
            return runs_[lastRun_].place;
    }
    const auto after =
        std::upper_bound(runs_.begin() + static_cast<std::ptrdiff_t>(lastRun_), runs_.end(), offset,
                         [](std::uint64_t at, const Run& run) { return at < run.start; });
    lastRun_ = static_cast<std::size_t>(std::prev(after) - runs_.begin());
    return std::prev(after)->place;
}

void HeaderContext::Lead(unsigned char c) {
    ++lineLength_;
    if (mayBeMbox_ || mayBeBoundary_) ReadSeparatorByte(c);
    if (!inBlock_) {
        // A body line is body whatever it holds; only a separator matters.
        if (!SeparatorStillPossible()) reading_ = Reading::kRest;
        return;
    }
    if (lineLength_ == 1 && (c == ' ' || c == '\t')) {
        ContinueField();
    } else if (c == ':') {
        if (lineLength_ == 1) {
            NotAField();
        } else {
            StartField();
        }
    } else if (!IsNameByte(c) || isSeparator_) {
        NotAField();
    } else {
        KeepNameByte(c);
    }
}

// At the start of a line of a header block, takes a whole "Name:" lead in
// one step when this part holds it, leaving the state that reading it byte by
// byte leaves; returns the byte after the colon. Returns `at` for every other
// line, which Lead reads: a continuation, a separator (a "--" line, whatever
// follows; "From " has its space, no name byte, before any colon), a line
// that is no field, a Content-Type field (its value is read for the media
// type) and a lead that runs on past this part.
const char* HeaderContext::StartFieldAt(const char* at, const char* end) {
    const char* const nameEnd = NameEnd(at, end);
    if (nameEnd == at || nameEnd == end || *nameEnd != ':') return at;
    const std::string_view name(at, static_cast<std::size_t>(nameEnd - at));
    if (name.starts_with(kBoundaryStart) || EqualsLowerCase(name, "content-type")) return at;
    lineLength_ = name.size() + 1;
    mayBeMbox_ = false;
    mayBeBoundary_ = false;
    lineIsField_ = true;
    haveField_ = true;
    fieldPlace_ = IsIdentifierFieldName(name) ? Place::kIdentifier : Place::kHeader;
    fieldIsContentType_ = false;
    reading_ = Reading::kRest;
    Decide(fieldPlace_);
    return nameEnd + 1;
}

// Enough of a name is kept to compare it with every name looked for, and of a
// longer one to see how it ends.
void HeaderContext::KeepNameByte(unsigned char c) {
    if (nameLength_ == kNameKept) {
        std::memmove(name_.data(), name_.data() + kNameKept / 2, kNameKept / 2);
        nameLength_ = kNameKept / 2;
        nameCut_ = true;
    }
    name_[nameLength_++] = static_cast<char>(LowerAscii(c));
}

// Reads name bytes from `at` on, each as Lead would; returns the first byte
// that is no name byte, or `end`.
const char* HeaderContext::ReadName(const char* at, const char* end) {
    for (; at != end && IsNameByte(static_cast<unsigned char>(*at)); ++at) {
        ++lineLength_;
        KeepNameByte(static_cast<unsigned char>(*at));
    }
    return at;
}

// Reads the media type: everything up to the parameters or a comment, with
// the spaces of folding left out.
void HeaderContext::Value(unsigned char c) {
    if (c == ' ' || c == '\t') return;
    if (c == ';' || c == '(' || mediaType_.size() == kMediaTypeKept) {
        mediaTypeDone_ = true;
        reading_ = Reading::kRest;
        return;
    }
    mediaType_.push_back(static_cast<char>(LowerAscii(c)));
}

void HeaderContext::EndLine(std::uint64_t nextLineStart) {
    bool blank = false;
    if (linePlace_ == Place::kUndecided) {
        blank = lineLength_ == 0;
        NotAField();
    }
    if (isSeparator_) {
        inBlock_ = true;
        haveField_ = false;
        mediaType_.clear();
    } else if (inBlock_ && blank) {
        // The header block ends; a part that holds a message goes on with its header.
        inBlock_ = BlockHoldsMessage();
        haveField_ = false;
        mediaType_.clear();
    } else {
        inBlock_ = inBlock_ && lineIsField_;
    }
    StartLine(nextLineStart);
}

void HeaderContext::StartLine(std::uint64_t start) {
    reading_ = Reading::kLead;
    lineCarried_ = false;
    lineIsField_ = false;
    lineLength_ = 0;
    mayBeMbox_ = true;
    mayBeBoundary_ = true;
    isSeparator_ = false;
    nameLength_ = 0;
    nameCut_ = false;
    if (inBlock_) {
        linePlace_ = Place::kUndecided;
        runs_.push_back({start, Place::kUndecided});
    } else {
        linePlace_ = Place::kBody;
        if (runs_.back().place != Place::kBody) runs_.push_back({start, Place::kBody});
    }
}

// The line being read has its own run, the last one, from its start, until
// its place is known: a line of the same place as the run before joins it.
void HeaderContext::Decide(Place place) {
    linePlace_ = place;
    if (runs_.size() > 1 && runs_[runs_.size() - 2].place == place)
        runs_.pop_back();
    else
        runs_.back().place = place;
    if (lineCarried_) {
        carriedPlace_ = place;
        resolvedCarried_ = place;
    }
}

void HeaderContext::StartField() {
    lineIsField_ = true;
    haveField_ = true;
    fieldPlace_ = IsIdentifierName() ? Place::kIdentifier : Place::kHeader;
    fieldIsContentType_ = !nameCut_ && Name() == "content-type";
    if (fieldIsContentType_) {
        mediaType_.clear();
        mediaTypeDone_ = false;
    }
    reading_ = fieldIsContentType_ ? Reading::kValue : Reading::kRest;
    Decide(fieldPlace_);
}

void HeaderContext::ContinueField() {
    if (!haveField_) {
        NotAField();
        return;
    }
    lineIsField_ = true;
    reading_ = fieldIsContentType_ && !mediaTypeDone_ ? Reading::kValue : Reading::kRest;
    Decide(fieldPlace_);
}

void HeaderContext::NotAField() {
    lineIsField_ = false;
    haveField_ = false;
    reading_ = Reading::kRest;
    Decide(Place::kBody);
}

bool IsIdentifierFieldName(std::string_view name) {
    return EndsWithLowerCase(name, kIdentifierSuffix) ||
           std::any_of(kIdentifierNames.begin(), kIdentifierNames.end(),
                       [&](std::string_view known) { return EqualsLowerCase(name, known); });
}

// The name kept is lower case already. A cut name keeps only its end, which
// still tells the suffix.
bool HeaderContext::IsIdentifierName() const {
    const std::string_view name = Name();
    if (name.ends_with(kIdentifierSuffix)) return true;
    return !nameCut_ && std::find(kIdentifierNames.begin(), kIdentifierNames.end(), name) !=
                            kIdentifierNames.end();
}

// Follows the line's first bytes against "From " and "--"; lineLength_
// counts the byte just read.
void HeaderContext::ReadSeparatorByte(unsigned char c) {
    const std::size_t at = lineLength_ - 1;
    mayBeMbox_ = mayBeMbox_ && at < kMboxSeparator.size() && c == kMboxSeparator[at];
    mayBeBoundary_ = mayBeBoundary_ && at < kBoundaryStart.size() && c == kBoundaryStart[at];
    isSeparator_ = isSeparator_ || (mayBeMbox_ && lineLength_ == kMboxSeparator.size()) ||
                   (mayBeBoundary_ && lineLength_ == kBoundaryStart.size());
}

bool HeaderContext::SeparatorStillPossible() const {
    return !isSeparator_ && (mayBeMbox_ || mayBeBoundary_);
}

bool HeaderContext::BlockHoldsMessage() const {
    return std::find(kMessageTypes.begin(), kMessageTypes.end(), mediaType_) != kMessageTypes.end();
}

}  // namespace corvina
