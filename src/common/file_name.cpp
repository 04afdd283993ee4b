#include "common/file_name.h"

namespace corvina {

std::string_view FileNameAfterSeparator(std::string_view path, char separator) {
    const size_t last = path.rfind(separator);
    if (last == std::string_view::npos) return path;
    return path.substr(last + 1);
}

}  // namespace corvina
