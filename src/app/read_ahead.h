// The window's run with worker threads reading the files ahead: the file list
// as it was when the run started, matched to the rows as the run comes to them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "extract/parallel_extraction.h"

namespace corvina {

class ReadAhead {
  public:
    // Starts reading the files at once, on `threads` workers.
    ReadAhead(std::vector<std::string> paths, unsigned threads, bool knowledge);

    // The position of the next file ahead with these path bytes; files passed
    // over are dropped. None when the list has changed so that no file ahead
    // has them: the run then reads the row's file itself.
    std::optional<std::size_t> Take(const std::string& pathBytes);

    ParallelExtraction& files() { return files_; }

  private:
    std::vector<std::string> paths_;
    std::size_t next_ = 0;
    ParallelExtraction files_;
};

}  // namespace corvina
