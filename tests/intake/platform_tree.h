// Folder trees with hidden, system and linked entries, made the way the
// system the tests run on makes them: attributes set with SetFileAttributesW
// on Windows; on POSIX a leading dot for hidden names, permissions for
// read-only, and the system bit (which only kernel file systems carry there)
// given through a file-system double.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "file_system_double.h"
#include "platform/file_system.h"
#include "temp_folder.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/win32_path.h"
#endif

namespace corvina::testing {

class PlatformTree {
  public:
    PlatformTree() : files_(NativeFileSystem()) {}
    ~PlatformTree() {
        // Read-only files would stay behind on Windows.
        for (const std::string& path : readOnly_)
            std::filesystem::permissions(Utf8Path(path), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
    }
    PlatformTree(const PlatformTree&) = delete;
    PlatformTree& operator=(const PlatformTree&) = delete;

    // What the scan is run on.
    const FileSystem& files() const { return files_; }
    const TempFolder& tmp() const { return tmp_; }

    void Folders(std::initializer_list<std::string> relative) const {
        for (const std::string& r : relative)
            std::filesystem::create_directories(Utf8Path(tmp_.Path(r)));
    }
    std::string File(const std::string& relative) const { return tmp_.Write(relative, "x"); }

    // A folder's entry in the folder list ("" is the root), separator last.
    std::string Entry(const std::string& relative) const {
        return (relative.empty() ? tmp_.Root() : tmp_.Path(relative)) + files_.Separator();
    }
    std::vector<std::string> Entries(std::initializer_list<std::string> relative) const {
        std::vector<std::string> entries;
        for (const std::string& r : relative) entries.push_back(Entry(r));
        return entries;
    }
    std::vector<std::string> Paths(std::initializer_list<std::string> relative) const {
        std::vector<std::string> paths;
        for (const std::string& r : relative) paths.push_back(tmp_.Path(r));
        return paths;
    }

    // A hidden file or folder in `parent` ("" is the root): its relative path,
    // whose name differs by platform.
    std::string HiddenFile(const std::string& parent, const std::string& name,
                           bool readOnly = false) {
        const std::string relative = Join(parent, HiddenName(name));
        const std::string path = File(relative);
#if defined(_WIN32)
        SetAttributes(path, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE |
                                (readOnly ? FILE_ATTRIBUTE_READONLY : 0));
#else
        if (readOnly) std::filesystem::permissions(path, std::filesystem::perms::owner_read);
#endif
        if (readOnly) readOnly_.push_back(path);
        return relative;
    }
    std::string HiddenFolder(const std::string& parent, const std::string& name) {
        const std::string relative = Join(parent, HiddenName(name));
        Folders({relative});
#if defined(_WIN32)
        SetAttributes(tmp_.Path(relative), FILE_ATTRIBUTE_HIDDEN);
#endif
        return relative;
    }
    // A hidden system folder (22), or with the archive bit as well (54);
    // false when this system keeps no archive bit on folders (wine).
    bool SystemFolder(const std::string& relative, bool archive = false) {
        Folders({relative});
        const std::uint32_t bits = archive ? 54 : 22;
#if defined(_WIN32)
        SetAttributes(tmp_.Path(relative), bits & ~FILE_ATTRIBUTE_DIRECTORY);
        return NativeFileSystem().Attributes(tmp_.Path(relative)) == bits;
#else
        files_.attributes[tmp_.Path(relative)] = bits;
        return true;
#endif
    }

    // A link to a folder ("" is the root): a symbolic link on POSIX, a
    // reparse point on Windows. Where the system cannot make one for this
    // user (wine answers success without making anything), the double's
    // stand-in: a folder reported as a link, read as its target. True when
    // the link is the system's own.
    bool FolderLink(const std::string& link, const std::string& target) {
        const std::string linkPath = tmp_.Path(link);
        const std::string targetPath = target.empty() ? tmp_.Root() : tmp_.Path(target);
#if defined(_WIN32)
        constexpr DWORD kWithoutElevation = 2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
        ::CreateSymbolicLinkW(ApiPath(linkPath)->c_str(), ApiPath(targetPath)->c_str(),
                              SYMBOLIC_LINK_FLAG_DIRECTORY | kWithoutElevation);
        const auto bits = NativeFileSystem().Attributes(linkPath);
        if (bits && (*bits & attr::kAlias)) return true;
        Folders({link});
        files_.links[linkPath] = targetPath;
        return false;
#else
        std::filesystem::create_directory_symlink(targetPath, linkPath);
        return true;
#endif
    }

  private:
    static std::string Join(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }
    static std::string HiddenName(const std::string& name) {
#if defined(_WIN32)
        return name;
#else
        return "." + name;
#endif
    }
#if defined(_WIN32)
    static void SetAttributes(const std::string& path, DWORD bits) {
        if (!::SetFileAttributesW(ApiPath(path)->c_str(), bits))
            throw std::runtime_error("attributes cannot be set: " + path);
    }
#endif

    TempFolder tmp_;
    FileSystemDouble files_;
    std::vector<std::string> readOnly_;
};

}  // namespace corvina::testing
