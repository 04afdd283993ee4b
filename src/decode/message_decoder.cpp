#include "message_decoder.h"

#include <gmime/gmime.h>

#include <cstring>
#include <memory>
#include <string>

#include "charset_kind.h"
#include "encoded_words.h"
#include "extract/header_context.h"
#include "mime_hints.h"
#include "utf16_runs.h"

namespace corvina::decode {
namespace {

// GObject references and GLib strings released at the end of a scope.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using ObjectRef = std::unique_ptr<T, ObjectUnref>;
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GlibText = std::unique_ptr<char, GFree>;

bool MediaTypeIs(GMimeContentType* type, const char* media) {
    const char* name = type ? g_mime_content_type_get_media_type(type) : nullptr;
    return name && g_ascii_strcasecmp(name, media) == 0;
}

// Pictures, sound and film hold no text worth decoding; an XML image (SVG)
// is text.
bool IsMedia(GMimeContentType* type) {
    if (!MediaTypeIs(type, "image") && !MediaTypeIs(type, "audio") && !MediaTypeIs(type, "video"))
        return false;
    const char* subtype = g_mime_content_type_get_media_subtype(type);
    return !(subtype && g_str_has_suffix(subtype, "xml"));
}

bool TransferEncodingHidesText(GMimeContentEncoding encoding) {
    return encoding == GMIME_CONTENT_ENCODING_BASE64 ||
           encoding == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE ||
           encoding == GMIME_CONTENT_ENCODING_UUENCODE;
}

std::string_view BytesOf(GMimeStreamMem* stream) {
    GByteArray* array = g_mime_stream_mem_get_byte_array(stream);
    return {reinterpret_cast<const char*>(array->data), array->len};
}

class Walker {
  public:
    Walker(std::uint64_t base, std::vector<DecodedText>& out) : base_(base), out_(out) {}

    void Object(GMimeObject* object) {
        Headers(object);
        if (GMIME_IS_MESSAGE(object)) {
            GMimeObject* body = g_mime_message_get_mime_part(GMIME_MESSAGE(object));
            if (body) Object(body);
        } else if (GMIME_IS_MESSAGE_PART(object)) {
            GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
            if (message) Object(GMIME_OBJECT(message));
        } else if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            const int count = g_mime_multipart_get_count(multipart);
            for (int i = 0; i < count; ++i) Object(g_mime_multipart_get_part(multipart, i));
        } else if (GMIME_IS_PART(object)) {
            Part(GMIME_PART(object));
        }
    }

  private:
    void Headers(GMimeObject* object) {
        GMimeHeaderList* headers = g_mime_object_get_header_list(object);
        const int count = headers ? g_mime_header_list_get_count(headers) : 0;
        for (int i = 0; i < count; ++i) {
            GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
            const char* raw = g_mime_header_get_raw_value(header);
            if (!raw || !std::strstr(raw, "=?")) continue;
            std::string text;
            for (const EncodedWordGroup& group : EncodedWordGroups(raw)) {
                if (!group.joinsPrevious && !text.empty()) text += ' ';
                const std::string words(group.text);
                const GlibText decoded(g_mime_utils_header_decode_text(nullptr, words.c_str()));
                if (decoded) text += decoded.get();
            }
            if (text.empty()) continue;
            const char* name = g_mime_header_get_name(header);
            const Place place =
                name && IsIdentifierFieldName(name) ? Place::kIdentifier : Place::kHeader;
            Emit(std::move(text), g_mime_header_get_offset(header), place);
        }
    }

    void Part(GMimePart* part) {
        GMimeObject* object = GMIME_OBJECT(part);
        GMimeContentType* type = g_mime_object_get_content_type(object);
        if (IsMedia(type)) return;
        GMimeDataWrapper* content = g_mime_part_get_content(part);
        if (!content) return;
        const GMimeContentEncoding encoding = g_mime_part_get_content_encoding(part);
        const bool encoded = TransferEncodingHidesText(encoding);
        const char* charset = MediaTypeIs(type, "text")
                                  ? g_mime_object_get_content_type_parameter(object, "charset")
                                  : nullptr;
        const bool convert = charset && KindOfCharset(charset) == CharsetKind::kHidesAscii;
        // A plain part in an ASCII charset is what the raw scan has read.
        if (!encoded && !convert) return;

        std::string body =
            encoding == GMIME_CONTENT_ENCODING_BASE64 ? Base64Decoded(content) : Decoded(content);
        // Without a converter for the charset, the body stays as its transfer
        // encoding gives it: nothing new when it has none.
        const bool converted = convert && ConvertToUtf8(charset, body);
        if (!converted && !encoded) return;
        GMimeStream* source = g_mime_data_wrapper_get_stream(content);
        const gint64 start = source ? source->bound_start : -1;
        if (body.empty()) return;
        std::vector<Utf16Run> runs;
        if (!converted) runs = FindUtf16Runs(body);
        Emit(std::move(body), start, Place::kBody);
        for (Utf16Run& run : runs) Emit(std::move(run.narrowed), start, Place::kBody);
    }

    // The body as its transfer encoding gives it.
    static std::string Decoded(GMimeDataWrapper* content) {
        ObjectRef<GMimeStream> decoded(g_mime_stream_mem_new());
        g_mime_data_wrapper_write_to_stream(content, decoded.get());
        return std::string(BytesOf(GMIME_STREAM_MEM(decoded.get())));
    }

    // Base64 decoded by hand, so that a body cut short in the middle of a
    // group of four characters still gives its last bytes.
    static std::string Base64Decoded(GMimeDataWrapper* content) {
        ObjectRef<GMimeStream> raw(g_mime_stream_mem_new());
        GMimeStream* source = g_mime_data_wrapper_get_stream(content);
        g_mime_stream_reset(source);
        g_mime_stream_write_to_stream(source, raw.get());
        const std::string_view encoded = BytesOf(GMIME_STREAM_MEM(raw.get()));
        std::string body(encoded.size() / 4 * 3 + 6, '\0');
        auto* out = reinterpret_cast<unsigned char*>(body.data());
        int state = 0;
        guint save = 0;
        std::size_t length = g_mime_encoding_base64_decode_step(
            reinterpret_cast<const unsigned char*>(encoded.data()), encoded.size(), out, &state,
            &save);
        static constexpr unsigned char kPadding[] = {'=', '='};
        length += g_mime_encoding_base64_decode_step(kPadding, sizeof kPadding, out + length,
                                                     &state, &save);
        body.resize(length);
        return body;
    }

    // False, the body untouched, when there is no converter for the charset.
    static bool ConvertToUtf8(const char* charset, std::string& body) {
        ObjectRef<GMimeFilter> filter(g_mime_filter_charset_new(charset, "UTF-8"));
        if (!filter) return false;
        ObjectRef<GMimeStream> converted(g_mime_stream_mem_new());
        ObjectRef<GMimeStream> filtered(g_mime_stream_filter_new(converted.get()));
        g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), filter.get());
        g_mime_stream_write(filtered.get(), body.data(), body.size());
        g_mime_stream_flush(filtered.get());
        body = BytesOf(GMIME_STREAM_MEM(converted.get()));
        return true;
    }

    void Emit(std::string text, gint64 offset, Place place) {
        TextOrigin origin;
        origin.start = base_ + static_cast<std::uint64_t>(offset < 0 ? 0 : offset);
        origin.stride = 0;
        origin.place = place;
        out_.push_back({std::move(text), origin});
    }

    std::uint64_t base_;
    std::vector<DecodedText>& out_;
};

}  // namespace

void DecodeMessages(std::string_view bytes, MessageShape shape, std::vector<DecodedText>& out) {
    if (shape == MessageShape::kNone || !MayHideText(bytes)) return;
    // The parser reads from its own copy, where a byte-order mark is left
    // out and bare CR line ends become LFs; offsets count from `bytes`.
    std::uint64_t base = 0;
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
        base = kUtf8ByteOrderMark.size();
    }
    ObjectRef<GMimeStream> stream;
    if (HasBareCrLineEnds(bytes)) {
        const std::string text = WithLfForBareCr(bytes);
        stream.reset(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
    } else {
        stream.reset(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
    }
    ObjectRef<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(
        parser.get(), shape == MessageShape::kMbox ? GMIME_FORMAT_MBOX : GMIME_FORMAT_MESSAGE);
    Walker walker(base, out);
    // A message is read as a plain MIME part: its header fields are walked
    // all the same, and the parser leaves out the work of a message object
    // (its address lists, dates and identifiers), a third of the time. An
    // mbox's separators need the message reader.
    if (shape == MessageShape::kMessage) {
        ObjectRef<GMimeObject> part(g_mime_parser_construct_part(parser.get(), nullptr));
        if (part) walker.Object(part.get());
        return;
    }
    do {
        const gint64 before = g_mime_parser_tell(parser.get());
        ObjectRef<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
        if (!message) break;
        walker.Object(GMIME_OBJECT(message.get()));
        if (g_mime_parser_tell(parser.get()) <= before) break;  // no progress: nothing more to read
    } while (shape == MessageShape::kMbox && !g_mime_parser_eos(parser.get()));
}

}  // namespace corvina::decode
