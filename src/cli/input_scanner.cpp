/*
 * Picks the thread count and, with more than one thread, sets up a parallel extraction over all
 * inputs that reads them ahead; Scan then hands each index to it in turn.
 */
#include "input_scanner.h"

#include "decode/file_decoder.h"

namespace corvina::cli {

unsigned ThreadsToUse(unsigned asked) { return asked != 0 ? asked : DefaultThreads(); }

InputScanner::InputScanner(const std::vector<std::string>& inputs, unsigned threads, bool knowledge,
                           bool decode) {
    // With one thread no workers are made, so every Scan returns false and the caller reads each
    // file itself.
    if (threads <= 1) return;
    std::vector<ParallelInput> sources;
    sources.reserve(inputs.size());
    for (const std::string& input : inputs) sources.push_back({input, input == "-"});
    ParallelSettings settings;
    settings.threads = threads;
    settings.knowledge = knowledge;
    if (decode) {
        settings.wholeInputTexts = decode::DecodeFile;
        settings.wholeInputLimit = decode::kMaxDecodedFileSize;
    }
    parallel_ = std::make_unique<ParallelExtraction>(std::move(sources), settings);
}

bool InputScanner::Scan(std::size_t index, ExtractionRun& run, ReadSink& sink) {
    if (!parallel_ || !parallel_->Open(index, nullptr)) return false;
    parallel_->Read(index, run, index, sink);
    return true;
}

}  // namespace corvina::cli
