// The file exists test: can the path's date and time be read?
#pragma once

#include <string>

namespace corvina {

// True for an existing file or folder (its status, date and time included, can be
// read); false otherwise. Never throws.
bool FileExists(const std::string& path) noexcept;

}  // namespace corvina
