#include "file_decoder.h"

#include <algorithm>

#include "message_decoder.h"
#include "message_shape.h"
#include "utf16_runs.h"

namespace corvina::decode {

std::vector<DecodedText> DecodeFile(std::string_view bytes) {
    std::vector<DecodedText> texts;
    DecodeMessages(bytes, ShapeOf(bytes), texts);
    const std::size_t fromMessages = texts.size();
    for (Utf16Run& run : FindUtf16Runs(bytes)) {
        TextOrigin origin;
        origin.start = run.offset;
        origin.stride = 2;
        // A file of UTF-16 text may be a message: its lines tell their places
        // as a file's own lines do. A run within other bytes is body.
        const bool startsTheFile = run.offset <= 2;  // after a byte-order mark, if any
        origin.place = startsTheFile ? Place::kUndecided : Place::kBody;
        texts.push_back({std::move(run.narrowed), origin});
    }
    // Both lists are in document order; a message with UTF-16 runs of its
    // own has them where they stand among its parts.
    if (fromMessages > 0 && texts.size() > fromMessages)
        std::stable_sort(texts.begin(), texts.end(),
                         [](const DecodedText& a, const DecodedText& b) {
                             return a.origin.start < b.origin.start;
                         });
    return texts;
}

}  // namespace corvina::decode
