/*
 * FileExists passes straight on to the platform's PathExists.
 */
#include "common/file_exists.h"

#include "platform/read_only_file.h"

namespace corvina {

bool FileExists(const std::string& path) noexcept { return PathExists(path); }

}  // namespace corvina
