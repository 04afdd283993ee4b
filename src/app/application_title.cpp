#include "app/application_title.h"

namespace corvina {
namespace {

// Keeps the characters before the last space; false when there is no space.
bool CutBeforeLastSpace(std::string_view& title) {
    const size_t space = title.rfind(' ');
    if (space == std::string_view::npos) return false;
    title = title.substr(0, space);
    return true;
}

}  // namespace

std::string ShortenedApplicationTitle(std::string_view productTitle) {
    std::string_view title = productTitle;
    bool cut = CutBeforeLastSpace(title);
    while (cut && title.size() > kApplicationTitleMaxLength) cut = CutBeforeLastSpace(title);
    return std::string(title);
}

}  // namespace corvina
