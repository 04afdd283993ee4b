/*
 * Keeps each file's raw bytes as its scan reads them, up to the decoding cap, then feeds every
 * text decoded from them through the same run and sink, as the same input.
 */
#include "decoded_scan.h"

#include <vector>

#include "decode/file_decoder.h"

namespace corvina::cli {

void KeptBytes::Start(std::optional<std::int64_t> length) {
    bytes_.clear();
    keeping_ = !length || static_cast<std::uint64_t>(*length) <= decode::kMaxDecodedFileSize;
}

void KeptBytes::Add(std::string_view chunk) {
    if (!keeping_) return;
    // A file that passes the cap partway through drops everything held, so Complete turns false
    // and no decoding follows.
    if (bytes_.size() + chunk.size() > decode::kMaxDecodedFileSize) {
        keeping_ = false;
        bytes_.clear();
        return;
    }
    bytes_.append(chunk);
}

void ReadDecodedTexts(std::string_view bytes, std::size_t index, ExtractionRun& run,
                      ReadSink& sink) {
    std::vector<decode::DecodedText> texts;
    if (!sink.Attempt(ReadStage::kScan, [&] { texts = decode::DecodeFile(bytes); })) return;
    for (const decode::DecodedText& decoded : texts) {
        std::vector<std::string> found;
        if (!sink.Attempt(ReadStage::kScan,
                          [&] { found = run.ReadText(decoded.text, index, decoded.origin); }))
            return;
        sink.Found(Views(found));
    }
}

}  // namespace corvina::cli
