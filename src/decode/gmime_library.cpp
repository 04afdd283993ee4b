#include "gmime_library.h"

#include <gmime/gmime.h>

namespace corvina::decode {
namespace {

// GLib makes a class when a type is first used, on whichever thread uses it
// first, and other threads then read that class behind GLib's own atomics.
// Every class the decoder may meet is made here, on the thread that starts
// the library, so that the decoding threads only ever read them.
void MakeClasses() {
    const GType types[] = {
        GMIME_TYPE_PARSER,
        GMIME_TYPE_STREAM_MEM,
        GMIME_TYPE_STREAM_FILTER,
        GMIME_TYPE_FILTER_BASIC,
        GMIME_TYPE_FILTER_CHARSET,
        GMIME_TYPE_DATA_WRAPPER,
        GMIME_TYPE_OBJECT,
        GMIME_TYPE_PART,
        GMIME_TYPE_TEXT_PART,
        GMIME_TYPE_MULTIPART,
        GMIME_TYPE_MULTIPART_SIGNED,
        GMIME_TYPE_MULTIPART_ENCRYPTED,
        GMIME_TYPE_MESSAGE,
        GMIME_TYPE_MESSAGE_PART,
        GMIME_TYPE_MESSAGE_PARTIAL,
        GMIME_TYPE_APPLICATION_PKCS7_MIME,
        GMIME_TYPE_CONTENT_TYPE,
        GMIME_TYPE_CONTENT_DISPOSITION,
        GMIME_TYPE_HEADER,
        GMIME_TYPE_HEADER_LIST,
        GMIME_TYPE_PARAM,
        GMIME_TYPE_PARAM_LIST,
        INTERNET_ADDRESS_TYPE,
        INTERNET_ADDRESS_LIST_TYPE,
        INTERNET_ADDRESS_TYPE_MAILBOX,
        INTERNET_ADDRESS_TYPE_GROUP,
    };
    for (const GType type : types) g_type_class_unref(g_type_class_ref(type));
}

}  // namespace

GMimeLibrary::GMimeLibrary() {
    g_mime_init();
    MakeClasses();
}

GMimeLibrary::~GMimeLibrary() { g_mime_shutdown(); }

}  // namespace corvina::decode
