// The file-system queries on Windows, asked of the system itself.
#pragma once

#include "platform/file_system.h"

namespace corvina {

// Attributes are those of GetFileAttributesW, cut to the bits the folder scan
// and the file rules compare (read-only, hidden, system, directory, archive,
// alias for any reparse point, compressed), as the system's file object
// reports them: a file that is also "not content indexed" still counts as
// hidden + archive. Directory searches use FindFirstFileW with the pattern,
// so they match as the system does: without regard to case, "*.*" every name,
// and also by a file's short 8.3 name where the volume keeps them. The path
// limit is the system's 260 characters, counted in UTF-16 units; the calls
// themselves take longer paths.
class Win32FileSystem : public FileSystem {
  public:
    std::optional<std::uint32_t> Attributes(const std::string& path) const override;
    bool CanOpenFile(const std::string& path) const override;
    std::vector<std::string> FindFiles(const std::string& folder,
                                       std::string_view pattern) const override;
    std::vector<std::string> SubFolders(const std::string& folder) const override;
    bool IsRootFolder(const std::string& path) const override;
    std::optional<FileIdentity> Identity(const std::string& path) const override;
    std::size_t MaxPathLength() const override;
    std::size_t PathLength(std::string_view path) const override;
    char Separator() const override { return '\\'; }
};

}  // namespace corvina
