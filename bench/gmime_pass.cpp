// gmime-pass: GMime's own parse-and-decode pass over a list of files, the
// yardstick for corvina-extract --decode. Each file is read into memory,
// parsed as a message (or as an mbox when it starts with "From "), and
// every header value and every leaf part's body is decoded; nothing is
// printed but the totals.
//
//   gmime-pass [--parse-only] LIST    (LIST: one path a line)
#include <gmime/gmime.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

// Running sums printed at the end: files read, their raw byte count, and in decoded the length of
// every header value plus every leaf body after decoding.
struct Totals {
    std::size_t files = 0;
    std::size_t bytes = 0;
    std::size_t decoded = 0;
};

// Walks the MIME tree depth first: it adds the length of each header value on this object, then
// descends into a message's top part, an attached message, or each child of a multipart; only a
// leaf part's content is decoded, by writing it into a memory stream and counting the bytes that
// land there.
void DecodeObject(GMimeObject* object, Totals& totals) {
    GMimeHeaderList* headers = g_mime_object_get_header_list(object);
    const int count = headers ? g_mime_header_list_get_count(headers) : 0;
    for (int i = 0; i < count; ++i) {
        const char* value = g_mime_header_get_value(g_mime_header_list_get_header_at(headers, i));
        if (value) totals.decoded += std::strlen(value);
    }
    if (GMIME_IS_MESSAGE(object)) {
        GMimeObject* body = g_mime_message_get_mime_part(GMIME_MESSAGE(object));
        if (body) DecodeObject(body, totals);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* message = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        if (message) DecodeObject(GMIME_OBJECT(message), totals);
    } else if (GMIME_IS_MULTIPART(object)) {
        for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(object)); ++i)
            DecodeObject(g_mime_multipart_get_part(GMIME_MULTIPART(object), i), totals);
    } else if (GMIME_IS_PART(object)) {
        GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(object));
        if (!content) return;
        GMimeStream* out = g_mime_stream_mem_new();
        g_mime_data_wrapper_write_to_stream(content, out);
        // The memory stream is released right after its length is read, so decoded bodies do not
        // pile up across parts.
        totals.decoded += g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out))->len;
        g_object_unref(out);
    }
}

void PassFile(const std::string& bytes, bool decode, Totals& totals) {
    // A file counts as an mbox only when its very first bytes are "From "; rfind at position 0
    // checks just the start.
    const bool mbox = bytes.rfind("From ", 0) == 0;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser, mbox ? GMIME_FORMAT_MBOX : GMIME_FORMAT_MESSAGE);
    // For an mbox the loop keeps constructing messages until the parser reaches the end of the
    // stream; a single message stops after one pass, and a failed parse stops either kind.
    do {
        GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
        if (!message) break;
        // With --parse-only the messages are still built but not walked, so only the parse cost is
        // measured.
        if (decode) DecodeObject(GMIME_OBJECT(message), totals);
        g_object_unref(message);
    } while (mbox && !g_mime_parser_eos(parser));
    g_object_unref(parser);
    g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
    bool decode = true;
    int at = 1;
    if (at < argc && std::strcmp(argv[at], "--parse-only") == 0) {
        decode = false;
        ++at;
    }
    if (at + 1 != argc) {
        std::fprintf(stderr, "usage: gmime-pass [--parse-only] LIST\n");
        return 2;
    }
    std::ifstream list(argv[at]);
    if (!list) {
        std::fprintf(stderr, "gmime-pass: cannot read %s\n", argv[at]);
        return 2;
    }
    // GMime is set up once before any parsing and shut down only after the last file.
    g_mime_init();
    Totals totals;
    // Each line names one file; a file that cannot be read gives an empty string, is still
    // counted, and yields no message.
    for (std::string path; std::getline(list, path);) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), {});
        ++totals.files;
        totals.bytes += bytes.size();
        PassFile(bytes, decode, totals);
    }
    g_mime_shutdown();
    std::printf("%zu files, %zu bytes, %zu decoded bytes\n", totals.files, totals.bytes,
                totals.decoded);
    return 0;
}
