// Standard input read from where it stands to its end, as it comes: a pipe,
// a terminal or a file redirected into it. The counterpart of ReadOnlyFile
// for data that has no length and cannot be read at a position.
#pragma once

#include <cstddef>

#include "platform/read_only_file.h"

namespace corvina {

class StandardInputStream {
  public:
    // Reads up to `count` bytes, waiting for the writer as long as it takes;
    // fewer only at the end of the stream (0 past it). Throws
    // ReadOnlyFileError when the read fails. Standard input stays open.
    std::size_t Read(char* buffer, std::size_t count);
};

}  // namespace corvina
