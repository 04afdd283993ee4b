// The file-system queries the folder scan and the file list rely on, answered
// with Windows-style meanings so the same rules run on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvina {

// Attribute bits as the Windows file system reports them.
namespace attr {
inline constexpr std::uint32_t kReadOnly = 1;
inline constexpr std::uint32_t kHidden = 2;
inline constexpr std::uint32_t kSystem = 4;
inline constexpr std::uint32_t kDirectory = 16;
inline constexpr std::uint32_t kArchive = 32;
inline constexpr std::uint32_t kAlias = 1024;  // symbolic link, junction, reparse point
inline constexpr std::uint32_t kCompressed = 2048;
// Exactly this value marks a file a folder walk passes over (see OpenableFile).
inline constexpr std::uint32_t kHiddenArchive = kHidden | kArchive;
}  // namespace attr

// What a folder or file is, whatever path leads to it: the same pair for a
// folder and for a link to it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileIdentityHash {
    std::size_t operator()(const FileIdentity& id) const noexcept {
        return static_cast<std::size_t>(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// A folder that could not be listed. The kind decides what the scan does with it.
class FileSystemError : public std::runtime_error {
  public:
    enum class Kind {
        kAccessDenied,  // the folder exists but denies listing
        kNotFound,      // the folder is gone, or the path is not a folder
        kOther,
    };

    FileSystemError(Kind kind, std::string path, std::string reason);
    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

  private:
    Kind kind_;
    std::string path_;
    std::string reason_;
};

// A file FindOpenableFiles keeps. `hiddenArchive`: whether its attribute
// value is exactly attr::kHiddenArchive, the files a folder walk passes over;
// nothing when its attributes could not be read.
struct OpenableFile {
    std::string name;
    std::optional<bool> hiddenArchive;
};

// One implementation per platform; tests wrap it to inject failures.
// Paths are the platform's own: bytes, UTF-8 on POSIX; UTF-8 on Windows,
// turned into UTF-16 for the system. A folder path may end with a separator.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The attribute bits of the path (see attr), or nothing when the path is
    // missing or its attributes cannot be read.
    virtual std::optional<std::uint32_t> Attributes(const std::string& path) const = 0;

    // True when the path's attributes can be read and include the directory
    // bit. By default from Attributes; a platform may need less to tell.
    virtual bool IsFolder(const std::string& path) const;

    // True when the path is an existing regular file, following links.
    // Folders, FIFOs, sockets, devices and missing paths answer false. Never
    // opens the file, so it never blocks.
    virtual bool CanOpenFile(const std::string& path) const = 0;

    // Names of the entries of a folder that match the pattern ("*.eml",
    // "*.*"; case-insensitive), hidden ones included, folders and links to
    // folders left out, in case-insensitive name order. Throws FileSystemError
    // when the folder cannot be listed.
    virtual std::vector<std::string> FindFiles(const std::string& folder,
                                               std::string_view pattern) const = 0;

    // The files of FindFiles that pass CanOpenFile, in the same order, each
    // with what its Attributes say (see OpenableFile); `folder` ends with the
    // separator. By default those calls one by one; a platform may answer
    // from its listing of the folder.
    virtual std::vector<OpenableFile> FindOpenableFiles(const std::string& folder,
                                                        std::string_view pattern) const;

    // Names of the subfolders of a folder (links to folders included, "." and
    // ".." left out), in case-insensitive name order. Throws FileSystemError
    // when the folder cannot be listed.
    virtual std::vector<std::string> SubFolders(const std::string& folder) const = 0;

    // True for the root of the file system (a drive root on Windows).
    virtual bool IsRootFolder(const std::string& path) const = 0;

    // The identity of what the path leads to (following links), or nothing
    // when it cannot be read.
    virtual std::optional<FileIdentity> Identity(const std::string& path) const = 0;

    // The path length the folder scan stops at, counted as PathLength counts.
    virtual std::size_t MaxPathLength() const = 0;

    // The length of a path or name in the units of MaxPathLength: bytes on
    // POSIX, UTF-16 units (the system's characters) on Windows.
    virtual std::size_t PathLength(std::string_view path) const { return path.size(); }

    // The separator between folder names.
    virtual char Separator() const = 0;
};

// The implementation for the platform the program runs on.
const FileSystem& NativeFileSystem();

// Windows directory-search matching: "*" any run of characters, "?" exactly
// one, letters compared without regard to case; "*.*" and "*" match every name.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

// The order names are listed in: case-insensitive, ties broken by the exact
// bytes so the order never depends on the platform's listing.
bool NameLess(std::string_view a, std::string_view b);

}  // namespace corvina
