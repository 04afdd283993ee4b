// The file-system queries on Linux and other POSIX systems.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/file_system.h"

namespace corvina {

// Attributes on POSIX: directory 16; hidden 2 for names starting with ".";
// read-only 1 when the owner has no write permission; archive 32 for regular
// files; alias 1024 for symbolic links; system 4 plus hidden 2 (and never
// read-only) for anything on a kernel pseudo file system (proc, sysfs,
// devtmpfs, cgroup, ...), so their mount points report 22 and a scan of "/"
// stays out of them.
class PosixFileSystem : public FileSystem {
  public:
    PosixFileSystem();
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    std::optional<std::uint32_t> Attributes(const std::string& path) const override;
    bool IsFolder(const std::string& path) const override;
    bool CanOpenFile(const std::string& path) const override;
    std::vector<std::string> FindFiles(const std::string& folder,
                                       std::string_view pattern) const override;
    std::vector<OpenableFile> FindOpenableFiles(const std::string& folder,
                                                std::string_view pattern) const override;
    std::vector<std::string> SubFolders(const std::string& folder) const override;
    bool IsRootFolder(const std::string& path) const override;
    std::optional<FileIdentity> Identity(const std::string& path) const override;
    std::size_t MaxPathLength() const override;
    char Separator() const override { return '/'; }

    // True when the device holds a kernel pseudo file system.
    bool IsPseudoFileSystem(dev_t device) const;

  private:
    enum class EntryKind { kFolder, kOther };
    template <typename Keep>
    std::vector<std::string> ListFolder(const std::string& folder, Keep keep) const;
    // The bits of the entry at `self` from what lstat said of it (`link`)
    // and, through a link, stat (`target`: null when the link leads nowhere).
    std::uint32_t AttributesOf(const std::string& self, const struct stat& link,
                               const struct stat* target) const;
    void RefreshMountTable() const;
    // Whether the device holds a pseudo file system; nothing when the mount
    // table cannot be read.
    std::optional<bool> IsPseudoDevice(dev_t device) const;

    // Mounted devices and whether each holds a pseudo file system, read from
    // the mount table and read again when a device turns up that is not in it
    // and the kernel signals that the table changed.
    mutable std::mutex mountsMutex_;
    mutable int mountInfoFd_ = -1;
    mutable bool mountsLoaded_ = false;
    mutable std::unordered_map<dev_t, bool> devices_;
    mutable std::once_flag rootLookedUp_;
    mutable std::optional<FileIdentity> root_;
};

}  // namespace corvina
