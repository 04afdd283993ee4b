// A whole file or the whole of standard input as one text, for short lists
// such as the paths to scan. Unlike ReadOnlyFile this reads pipes and FIFOs,
// waiting for their writer to finish.
#pragma once

#include <stdexcept>
#include <string>

namespace corvina {

// A file or stream that could not be read to its end; the reason as the system
// words it.
class ReadToEndError : public std::runtime_error {
  public:
    explicit ReadToEndError(const std::string& reason) : std::runtime_error(reason) {}
};

// Everything in the file. A folder, or a read that fails part way, throws
// ReadToEndError rather than giving a shorter text.
std::string ReadFileToEnd(const std::string& path);

// Everything on standard input, with the same rules; standard input stays open.
std::string ReadStandardInputToEnd();

}  // namespace corvina
