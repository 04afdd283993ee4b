// The window's file target: a QSaveFile, so a save replaces the chosen file
// only once every line is written.
#pragma once

#include <QSaveFile>
#include <memory>
#include <string>

#include "output/text_target.h"

namespace corvina {

// Writes to a temporary file beside fileName and renames it over fileName on
// Commit; dropped without Commit, the temporary file is removed and fileName
// keeps its old content. Errors are thrown as std::runtime_error with the
// system's reason ("No space left on device").
//
// The target buffers the bytes itself and hands them to an unbuffered
// QSaveFile, checking every write: QSaveFile's own buffer, flushed on commit,
// drops a short write unnoticed (the commit then succeeds with a cut-off or
// empty file) or reports it as "Unknown error".
class SaveFileTarget : public TextTarget {
  public:
    explicit SaveFileTarget(const std::string& fileName);
    void Write(std::string_view bytes) override;
    void Commit() override;

  private:
    void WritePending();

    QSaveFile file_;
    std::string pending_;  // bytes not yet written to the temporary file
};

// The opener the window's save commands hand to the writers.
TextTargetOpener SaveFileOpener();

}  // namespace corvina
