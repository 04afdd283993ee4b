// A file system for tests: the real one underneath, with failures and
// attributes injected per folder, and optionally a temporary folder standing
// in for the root "/".
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace corvina::testing {

class FileSystemDouble : public FileSystem {
  public:
    explicit FileSystemDouble(const FileSystem& real) : real_(real) {}

    // Paths are given without a trailing separator; the double matches them
    // with or without one. The root stand-in works with "/" paths only.
    std::set<std::string> denied;   // listing fails: access denied
    std::set<std::string> failing;  // listing fails: some other error
    std::map<std::string, std::uint32_t> attributes;
    std::string root;  // when set, "/" means this folder
    // Folder links where the system cannot make real ones: an existing empty
    // folder that stands for another, reported as a link (alias) to it, and
    // everything below it read from the other.
    std::map<std::string, std::string> links;

    std::optional<std::uint32_t> Attributes(const std::string& path) const override {
        if (auto it = attributes.find(Key(path)); it != attributes.end()) return it->second;
        const auto bits = real_.Attributes(Real(path));
        if (bits && links.count(Key(path))) return *bits | attr::kAlias;
        return bits;
    }
    bool CanOpenFile(const std::string& path) const override {
        return real_.CanOpenFile(Real(path));
    }
    std::vector<std::string> FindFiles(const std::string& folder,
                                       std::string_view pattern) const override {
        Check(folder);
        return real_.FindFiles(Real(folder), pattern);
    }
    std::vector<std::string> SubFolders(const std::string& folder) const override {
        Check(folder);
        return real_.SubFolders(Real(folder));
    }
    bool IsRootFolder(const std::string& path) const override {
        if (root.empty()) return real_.IsRootFolder(path);
        const auto self = real_.Identity(Real(path));
        return self && self == real_.Identity(root);
    }
    std::optional<FileIdentity> Identity(const std::string& path) const override {
        return real_.Identity(Real(path));
    }
    std::size_t MaxPathLength() const override { return real_.MaxPathLength(); }
    std::size_t PathLength(std::string_view path) const override { return real_.PathLength(path); }
    char Separator() const override { return real_.Separator(); }

  private:
    static std::string Key(std::string path) {
        while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
        return path;
    }
    std::string Real(const std::string& path) const {
        std::string real = root.empty() || path.empty() || path[0] != '/' ? path : root + path;
        // A link met on the way leads on to its target, and so on, as far
        // as a scan could ever follow.
        for (int hop = 0; hop < 1000; ++hop) {
            if (!FollowLink(real)) break;
        }
        return real;
    }
    bool FollowLink(std::string& path) const {
        for (const auto& [link, target] : links) {
            if (!path.starts_with(link)) continue;
            if (path.size() != link.size() && path[link.size()] != '/' &&
                path[link.size()] != '\\') {
                continue;
            }
            path = target + path.substr(link.size());
            return true;
        }
        return false;
    }
    void Check(const std::string& folder) const {
        if (denied.count(Key(folder))) {
            throw FileSystemError(FileSystemError::Kind::kAccessDenied, folder,
                                  "Permission denied");
        }
        if (failing.count(Key(folder))) {
            throw FileSystemError(FileSystemError::Kind::kOther, folder, "Input/output error");
        }
    }

    const FileSystem& real_;
};

}  // namespace corvina::testing
