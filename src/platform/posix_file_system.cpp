#include "platform/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

namespace corvina {
namespace {

// Kernel file systems that expose the running system rather than stored files;
// walking them is pointless at best (proc, sysfs) and never ends at worst.
constexpr std::array<std::string_view, 22> kPseudoTypes = {
    "proc",    "sysfs",      "devtmpfs",    "devpts",    "cgroup",   "cgroup2",
    "debugfs", "tracefs",    "securityfs",  "pstore",    "bpf",      "configfs",
    "mqueue",  "fusectl",    "binfmt_misc", "hugetlbfs", "efivarfs", "selinuxfs",
    "autofs",  "rpc_pipefs", "nsfs",        "nfsd",
};

// The path without trailing separators ("/" stays "/"), so that a link given
// as "link/" is looked at itself rather than through.
std::string WithoutTrailingSeparators(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    return path.substr(0, end);
}

bool HasHiddenName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.size() > 0 && name[0] == '.' && name != "." && name != "..";
}

FileSystemError ListingError(const std::string& folder, int error) {
    FileSystemError::Kind kind = FileSystemError::Kind::kOther;
    if (error == EACCES || error == EPERM) kind = FileSystemError::Kind::kAccessDenied;
    if (error == ENOENT || error == ENOTDIR) kind = FileSystemError::Kind::kNotFound;
    return FileSystemError(kind, folder, std::strerror(error));
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Calls visit(folder's descriptor, entry) for each entry of the folder but
// "." and "..", in the system's order.
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) throw ListingError(folder, errno);
    const int fd = ::dirfd(dir.get());
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) throw ListingError(folder, errno);
            return;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") visit(fd, *entry);
    }
}

#if defined(__linux__)
// Used only when the mount table cannot be read.
bool HasPseudoMagic(const std::string& path) {
    struct statfs info {};
    if (::statfs(path.c_str(), &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEVPTS_SUPER_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case PSTOREFS_MAGIC:
        case BPF_FS_MAGIC:
        case HUGETLBFS_MAGIC:
        case EFIVARFS_MAGIC:
        case NSFS_MAGIC:
            return true;
        default:
            return false;
    }
}
#endif

}  // namespace

PosixFileSystem::PosixFileSystem() = default;

PosixFileSystem::~PosixFileSystem() {
    if (mountInfoFd_ >= 0) ::close(mountInfoFd_);
}

void PosixFileSystem::RefreshMountTable() const {
#if defined(__linux__)
    if (mountInfoFd_ < 0) {
        mountInfoFd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (mountInfoFd_ < 0) return;
    }
    if (mountsLoaded_) {
        // The kernel flags the table with a priority event after a mount or unmount.
        pollfd watch{mountInfoFd_, POLLPRI, 0};
        if (::poll(&watch, 1, 0) <= 0 || !(watch.revents & (POLLPRI | POLLERR))) return;
    }
    std::string table;
    if (::lseek(mountInfoFd_, 0, SEEK_SET) != 0) return;
    std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t n = ::read(mountInfoFd_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;
        if (n == 0) break;
        table.append(buffer.data(), static_cast<std::size_t>(n));
    }
    // "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw": the
    // third field is the device, the field after " - " the file system type.
    devices_.clear();
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string mountId, parentId, device, field;
        if (!(fields >> mountId >> parentId >> device)) continue;
        while (fields >> field && field != "-") {
        }
        std::string type;
        if (!(fields >> type)) continue;
        unsigned major = 0, minor = 0;
        if (std::sscanf(device.c_str(), "%u:%u", &major, &minor) != 2) continue;
        const bool pseudo =
            std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
        devices_[makedev(major, minor)] |= pseudo;
    }
    mountsLoaded_ = true;
#endif
}

std::optional<bool> PosixFileSystem::IsPseudoDevice(dev_t device) const {
    std::lock_guard lock(mountsMutex_);
    // A device already known is answered without asking the kernel; a new one
    // (a mount made since the table was read) makes the table be read again.
    if (mountsLoaded_) {
        if (const auto known = devices_.find(device); known != devices_.end()) return known->second;
    }
    RefreshMountTable();
    if (!mountsLoaded_) return std::nullopt;
    // Devices missing from the table (btrfs subvolumes, for one) are ordinary.
    return devices_.try_emplace(device, false).first->second;
}

bool PosixFileSystem::IsPseudoFileSystem(dev_t device) const {
    return IsPseudoDevice(device).value_or(false);
}

std::optional<std::uint32_t> PosixFileSystem::Attributes(const std::string& path) const {
    const std::string self = WithoutTrailingSeparators(path);
    struct stat link {};
    if (::lstat(self.c_str(), &link) != 0) return std::nullopt;
    if (!S_ISLNK(link.st_mode)) return AttributesOf(self, link, &link);
    struct stat target {};
    return AttributesOf(self, link, ::stat(self.c_str(), &target) == 0 ? &target : nullptr);
}

bool PosixFileSystem::IsFolder(const std::string& path) const {
    // What Attributes reads, a link's target included, says "folder" exactly
    // when stat does: one call, without the pseudo file system's lookup.
    struct stat target {};
    return ::stat(WithoutTrailingSeparators(path).c_str(), &target) == 0 && S_ISDIR(target.st_mode);
}

std::uint32_t PosixFileSystem::AttributesOf(const std::string& self, const struct stat& link,
                                            const struct stat* target) const {
    std::uint32_t bits = HasHiddenName(self) ? attr::kHidden : 0;
    if (S_ISLNK(link.st_mode)) {
        bits |= attr::kAlias;
        if (!target) return bits;  // a dangling link
    }
    if (S_ISDIR(target->st_mode)) bits |= attr::kDirectory;
    if (S_ISREG(target->st_mode)) bits |= attr::kArchive;
    bool pseudo = false;
    if (const auto known = IsPseudoDevice(target->st_dev)) {
        pseudo = *known;
    } else {
#if defined(__linux__)
        pseudo = HasPseudoMagic(self);
#endif
    }
    // The permission bits of a kernel file system say nothing about stored
    // data; leaving out read-only keeps its folders at exactly 22 (or 1046).
    if (pseudo) {
        bits |= attr::kSystem | attr::kHidden;
    } else if (!(target->st_mode & S_IWUSR)) {
        bits |= attr::kReadOnly;
    }
    return bits;
}

bool PosixFileSystem::CanOpenFile(const std::string& path) const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

template <typename Keep>
std::vector<std::string> PosixFileSystem::ListFolder(const std::string& folder, Keep keep) const {
    std::vector<std::string> names;
    ForEachEntry(folder, [&](int fd, const dirent& entry) {
        // Links and unknown types are looked up, following links, to learn
        // whether they lead to a folder.
        bool isFolder = entry.d_type == DT_DIR;
        if (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = ::fstatat(fd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (keep(entry.d_name, isFolder ? EntryKind::kFolder : EntryKind::kOther))
            names.emplace_back(entry.d_name);
    });
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NameLess(a, b); });
    return names;
}

std::vector<std::string> PosixFileSystem::FindFiles(const std::string& folder,
                                                    std::string_view pattern) const {
    return ListFolder(folder, [pattern](std::string_view name, EntryKind kind) {
        return kind != EntryKind::kFolder && MatchesWildcard(name, pattern);
    });
}

std::vector<OpenableFile> PosixFileSystem::FindOpenableFiles(const std::string& folder,
                                                             std::string_view pattern) const {
    std::vector<OpenableFile> files;
    ForEachEntry(folder, [&](int fd, const dirent& entry) {
        const std::string_view name = entry.d_name;
        if (entry.d_type == DT_DIR || !MatchesWildcard(name, pattern)) return;
        // A regular file, not a link, can be opened, and without a hidden
        // name its attributes are never hidden + archive alone: the listing
        // has said all. Anything else is looked up from the open folder, not
        // along the whole path: what it leads to (only a regular file can be
        // opened) and, for what may be a link, the entry itself.
        if (entry.d_type == DT_REG && !HasHiddenName(name)) {
            files.push_back({std::string(name), false});
            return;
        }
        struct stat target {};
        if (::fstatat(fd, entry.d_name, &target, 0) != 0 || !S_ISREG(target.st_mode)) return;
        struct stat link = target;
        const bool maybeLink = entry.d_type != DT_REG;
        if (maybeLink && ::fstatat(fd, entry.d_name, &link, AT_SYMLINK_NOFOLLOW) != 0) {
            files.push_back({std::string(name), std::nullopt});
            return;
        }
        const std::uint32_t bits = AttributesOf(folder + entry.d_name, link, &target);
        files.push_back({std::string(name), bits == attr::kHiddenArchive});
    });
    std::sort(files.begin(), files.end(), [](const OpenableFile& a, const OpenableFile& b) {
        return NameLess(a.name, b.name);
    });
    return files;
}

std::vector<std::string> PosixFileSystem::SubFolders(const std::string& folder) const {
    return ListFolder(folder,
                      [](std::string_view, EntryKind kind) { return kind == EntryKind::kFolder; });
}

bool PosixFileSystem::IsRootFolder(const std::string& path) const {
    // The root is looked up once: a scan asks this of every folder it enters.
    std::call_once(rootLookedUp_, [this] { root_ = Identity("/"); });
    const auto self = Identity(path);
    return self && root_ && *self == *root_;
}

std::optional<FileIdentity> PosixFileSystem::Identity(const std::string& path) const {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

std::size_t PosixFileSystem::MaxPathLength() const { return PATH_MAX; }

const FileSystem& NativeFileSystem() {
    static const PosixFileSystem native;
    return native;
}

}  // namespace corvina
