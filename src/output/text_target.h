// The file a writer fills. Nothing replaces the named file before Commit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace corvina {

class TextTarget {
  public:
    // Dropping a target that was not committed discards what was written.
    virtual ~TextTarget() = default;
    // Appends finished bytes; throws std::runtime_error when they cannot be written.
    virtual void Write(std::string_view bytes) = 0;
    // Completes the file; throws std::runtime_error when it cannot be completed.
    virtual void Commit() = 0;
};

// Starts a new file of the given name (UTF-8), replacing an existing one on
// Commit; throws std::runtime_error when it cannot be created.
using TextTargetOpener = std::function<std::unique_ptr<TextTarget>(const std::string& fileName)>;

}  // namespace corvina
