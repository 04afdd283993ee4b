#include "common/file_exists.h"

#include <sys/stat.h>

namespace corvina {

bool FileExists(const std::string& path) noexcept {
    if (path.empty()) return false;
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

}  // namespace corvina
