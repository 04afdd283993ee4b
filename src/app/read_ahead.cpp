/*
 * Keeps the run's path list beside a ParallelExtraction that starts reading those same paths when
 * the object is made. It matches each row's path bytes to a position in that list with a cursor
 * that only moves forward.
 */
#include "app/read_ahead.h"

#include <algorithm>

namespace corvina {
namespace {

std::vector<ParallelInput> Inputs(const std::vector<std::string>& paths) {
    std::vector<ParallelInput> inputs;
    inputs.reserve(paths.size());
    for (const std::string& path : paths) inputs.push_back({path, false});
    return inputs;
}

ParallelSettings Settings(unsigned threads, bool knowledge) {
    ParallelSettings settings;
    settings.threads = threads;
    settings.knowledge = knowledge;
    return settings;
}

}  // namespace

// paths_ is declared before files_, so it is already filled when Inputs reads it for the workers.
ReadAhead::ReadAhead(std::vector<std::string> paths, unsigned threads, bool knowledge)
    : paths_(std::move(paths)), files_(Inputs(paths_), Settings(threads, knowledge)) {}

std::optional<std::size_t> ReadAhead::Take(const std::string& pathBytes) {
    const auto found =
        std::find(paths_.begin() + static_cast<std::ptrdiff_t>(next_), paths_.end(), pathBytes);
    if (found == paths_.end()) return std::nullopt;
    // The next search starts after the match. With paths a, b, c, taking c first sets next_ to 3,
    // so a and b are never found again.
    next_ = static_cast<std::size_t>(found - paths_.begin()) + 1;
    return next_ - 1;
}

}  // namespace corvina
