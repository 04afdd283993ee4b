// Where a long command reports how far it is: a value and a caption.
#pragma once

#include <string>

namespace corvina {

class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    // The value on a scale of 0 to 100, handed on unrounded (a save's last row
    // can give slightly more than 100).
    virtual void SetValue(double value) = 0;
    virtual void SetCaption(const std::string& caption) = 0;  // UTF-8
};

}  // namespace corvina
