// Which kind of place each line of a text is: a field of a message header, an
// identifier field among them, or anything else. Fed the same parts as the
// address stream, so that each address found can be told where it stood.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvina {

// Where a piece of text stands. The values are bits, so a set of places fits
// in one byte.
enum class Place : std::uint8_t {
    kUndecided = 0,   // the last line read so far, which its next bytes decide
    kIdentifier = 1,  // a message identifier field, its folded lines included
    kHeader = 2,      // any other header field
    kBody = 4,        // anywhere else
};

// True for the names of message identifier fields: Message-ID, In-Reply-To,
// References, Content-ID and any name ending in "-Message-ID", letter case
// ignored.
bool IsIdentifierFieldName(std::string_view name);

// A small state machine that reads a text line by line. Lines end at CR LF,
// LF or a lone CR, in any mixture.
//
// Header blocks start at the start of the text, after a line starting with
// "From " (an mbox separator), after a line starting with "--" (a MIME
// boundary) and after the blank line that ends a header block whose
// Content-Type is message/rfc822 or message/global (the part holds a
// message). In a header block:
//  - "Name:" at the start of a line, the name one or more printable ASCII
//    characters other than ":", starts a field; a line starting with a space
//    or tab continues the field before it;
//  - the field is an identifier field when the name is Message-ID,
//    In-Reply-To, References or Content-ID, or ends in "-Message-ID" (letter
//    case ignored);
//  - a blank line ends the block, and so does any other line, which is body.
// Every line outside a header block is body. The place of a line is known
// once its first bytes have been read: until then it is kUndecided.
class HeaderContext {
  public:
    // The state a text may be read from without the lines before it.
    enum class Opening : std::uint8_t {
        // A text's start: at the start of a line of a header block with no
        // field open. That is also the state after the line end of any line
        // starting with "From " or "--" (LineAfter gives kSeparator).
        kHeaderBlock,
        // At the start of a body line: the state after the line end of any
        // line for which LineAfter gives kPlain.
        kBodyLine,
    };
    // What a line, read from its first byte, leaves after its line end
    // whatever the lines before it: `line` holds the line and may run on
    // past its end.
    enum class LineEffect : std::uint8_t {
        kSeparator,  // a header block starts after it ("From " or "--" first)
        kPlain,      // body follows it: it is no field, continuation, blank line or separator
        kDepends,    // it may go on with a header block or end one; or its lead is cut off
    };
    static LineEffect LineAfter(std::string_view line);

    HeaderContext() : HeaderContext(0) {}
    // Starts reading at byte `start` of a text, in the given state.
    explicit HeaderContext(std::uint64_t start, Opening opening = Opening::kHeaderBlock)
        : HeaderContext(start, opening, {}, {}) {}

    // Starts again as HeaderContext(start, opening) does, keeping the memory
    // of the places read so far for the lines of the next text.
    void Restart(std::uint64_t start, Opening opening = Opening::kHeaderBlock);

    // Reads the next part of the text.
    void Feed(std::string_view bytes);
    // Ends the text: a last line still undecided is no field.
    void Finish();

    // The place of the line holding the byte at `offset` (counted from the
    // start of the text), which lies in the part last fed or in the line that
    // part continued. Undecided only for the last line read so far.
    Place PlaceAt(std::uint64_t offset) const;
    // The place that the last Feed or Finish decided for the line it
    // continued, when that line was undecided before; otherwise kUndecided.
    Place ResolvedCarriedLine() const { return resolvedCarried_; }

  private:
    enum class Reading : std::uint8_t {
        kLead,   // the first bytes: a field name, a continuation, a separator
        kValue,  // the value of a Content-Type field, for its media type
        kRest,   // the line's place is known: on to its end
    };
    struct Run {
        std::uint64_t start;  // lines from here on have this place
        Place place;
    };

    // Starts at `start` in `opening`, in the storage given, which it empties.
    HeaderContext(std::uint64_t start, Opening opening, std::vector<Run>&& runs,
                  std::string&& mediaType);

    void BeginPart();
    void Lead(unsigned char c);
    const char* StartFieldAt(const char* at, const char* end);
    void KeepNameByte(unsigned char c);
    const char* ReadName(const char* at, const char* end);
    void Value(unsigned char c);
    void EndLine(std::uint64_t nextLineStart);
    void StartLine(std::uint64_t start);
    void Decide(Place place);
    void StartField();
    void ContinueField();
    void NotAField();
    bool IsIdentifierName() const;
    void ReadSeparatorByte(unsigned char c);
    bool SeparatorStillPossible() const;
    std::string_view Name() const { return {name_.data(), nameLength_}; }
    bool BlockHoldsMessage() const;

    // The part being read
    std::uint64_t fed_ = 0;  // bytes read before it
    std::vector<Run> runs_;  // its lines' places; the first starts at fed_
    // The run PlaceAt found last: asked in order of offset, it looks on from there.
    mutable std::size_t lastRun_ = 0;
    Place carriedPlace_ = Place::kUndecided;  // the place of the line it continues
    Place resolvedCarried_ = Place::kUndecided;

    // The line being read
    Reading reading_ = Reading::kLead;
    Place linePlace_ = Place::kUndecided;
    bool lineCarried_ = false;    // it began before the part being read
    bool lineIsField_ = false;    // it starts or continues a field
    bool pendingCR_ = false;      // it began after a CR, so a LF first is part of that line end
    std::size_t lineLength_ = 0;  // bytes read of it while in kLead
    bool mayBeMbox_ = true;       // its first bytes are those of "From " so far
    bool mayBeBoundary_ = true;   // or those of "--"
    bool isSeparator_ = false;    // it starts with one of them
    static constexpr std::size_t kNameKept = 64;
    std::array<char, kNameKept> name_;  // its field name so far, lower case
    std::size_t nameLength_ = 0;
    bool nameCut_ = false;  // name_ holds only the end of a longer name

    // The header block around it
    bool inBlock_ = true;     // a text starts with a header block
    bool haveField_ = false;  // a field that a folded line may continue
    Place fieldPlace_ = Place::kHeader;
    bool fieldIsContentType_ = false;
    bool mediaTypeDone_ = false;
    std::string mediaType_;  // the block's Content-Type value, lower case, without spaces
};

}  // namespace corvina
