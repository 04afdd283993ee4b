// Loading a pointer image from a Windows ".CUR" (or ".ICO") file, hot spot included.
#pragma once

#include <QCursor>
#include <QString>

namespace corvina {

// The pointer in the file; throws std::runtime_error ("Invalid picture") when
// the file cannot be read or decoded.
QCursor LoadCursorFile(const QString& path);

}  // namespace corvina
