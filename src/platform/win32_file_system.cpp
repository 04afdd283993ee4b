/*
 * Answers file-system questions on Windows through the wide-character API, turning each UTF-8 path
 * into a long-form path with ApiPath first. A path that cannot be converted gives no attributes,
 * no identity, false, or a listing error. Listings go through Search, which queries FindFirstFileW
 * with the folder plus the pattern, keeps entries by their attribute bits, and returns the names
 * sorted with NameLess. Handles are held in unique_ptr with closers, so every early return and
 * throw releases them.
 */
#include "platform/win32_file_system.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/win32_path.h"
#include "platform/win32_text.h"

namespace corvina {
namespace {

// Attributes masks the system's bits with these, so any other attribute the system sets is dropped
// from the result.
constexpr DWORD kReportedBits = attr::kReadOnly | attr::kHidden | attr::kSystem | attr::kDirectory |
                                attr::kArchive | attr::kAlias | attr::kCompressed;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The path without trailing separators, so that a link given as "link\" is
// looked at itself; a drive root keeps its one ("C:\").
std::string WithoutTrailingSeparators(const std::string& path) {
    std::size_t end = path.size();
    while (end > 1 && IsSeparator(path[end - 1])) --end;
    // This gives a drive root its separator back: "C:\\" trims to "C:" and returns as "C:\". "C:"
    // alone would name the drive's current folder rather than its root.
    if (end == 2 && path[1] == ':' && path.size() > 2) ++end;
    return path.substr(0, end);
}

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct SearchCloser {
    void operator()(HANDLE handle) const { ::FindClose(handle); }
};
using UniqueSearch = std::unique_ptr<void, SearchCloser>;

// Sorts a Windows error code into a FileSystemError kind: access denied, the missing-path and
// bad-name codes as not found, and anything else as other. The system's text for the code goes
// with it.
FileSystemError ListingError(const std::string& folder, DWORD error) {
    FileSystemError::Kind kind = FileSystemError::Kind::kOther;
    switch (error) {
        case ERROR_ACCESS_DENIED:
            kind = FileSystemError::Kind::kAccessDenied;
            break;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            kind = FileSystemError::Kind::kNotFound;
            break;
        default:
            break;
    }
    return FileSystemError(kind, folder, SystemErrorText(error));
}

// Opens what the path leads to (links followed) for its attributes only;
// folders too, as the backup-semantics flag allows.
UniqueHandle OpenForAttributes(const std::string& path) {
    const auto wide = ApiPath(path);
    // A path that cannot be converted gives a null handle, the same as a missing file.
    if (!wide) return nullptr;
    const HANDLE handle =
        ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    return UniqueHandle(handle);
}

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// Runs a directory search and hands each entry but "." and ".." to `keep`.
template <typename Keep>
std::vector<std::string> Search(const FileSystem& fs, const std::string& folder,
                                std::string_view pattern, Keep keep) {
    std::string query = folder;
    // For example, folder "C:\data" with pattern "*.txt" queries "C:\data\*.txt". An empty folder
    // queries "\*.txt".
    if (query.empty() || !IsSeparator(query.back())) query += '\\';
    query += pattern;
    const auto wide = ApiPath(query);
    if (!wide) throw ListingError(folder, ERROR_INVALID_NAME);

    WIN32_FIND_DATAW entry{};
    UniqueSearch search(::FindFirstFileW(wide->c_str(), &entry));
    if (search.get() == INVALID_HANDLE_VALUE) {
        // release drops the invalid handle so that it is never passed to FindClose.
        search.release();
        const DWORD error = ::GetLastError();
        // Nothing matched: an empty folder when the folder is there at all.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) {
            // Only a path that Attributes reports as a directory turns "no match" into an empty
            // result; a missing folder throws.
            const auto bits = fs.Attributes(folder);
            if (bits && (*bits & attr::kDirectory)) return {};
        }
        throw ListingError(folder, error);
    }
    std::vector<std::string> names;
    do {
        const std::wstring_view name = entry.cFileName;
        // In a do-while, continue jumps to the loop condition, so skipping "." and ".." still
        // moves on to the next entry.
        if (name == L"." || name == L"..") continue;
        if (keep(entry.dwFileAttributes)) names.push_back(Utf8FromWide(name));
    } while (::FindNextFileW(search.get(), &entry));
    // FindNextFileW also returns false at the end of the listing. Only ERROR_NO_MORE_FILES counts
    // as finished; any other error throws rather than returning a partial list.
    if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES) {
        throw ListingError(folder, error);
    }
    // The names come back in NameLess order, whatever order the volume returned them in.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NameLess(a, b); });
    return names;
}

}  // namespace

std::optional<std::uint32_t> Win32FileSystem::Attributes(const std::string& path) const {
    const auto wide = ApiPath(WithoutTrailingSeparators(path));
    if (!wide) return std::nullopt;
    const DWORD bits = ::GetFileAttributesW(wide->c_str());
    if (bits == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    std::uint32_t reported = bits & kReportedBits;
    // Any reparse point is reported as kAlias, on top of the masked bits.
    if (bits & FILE_ATTRIBUTE_REPARSE_POINT) reported |= attr::kAlias;
    return reported;
}

bool Win32FileSystem::CanOpenFile(const std::string& path) const {
    const auto wide = ApiPath(path);
    if (!wide) return false;
    // No access rights asked for, sharing read and write: the test succeeds
    // for any existing file; a folder cannot be opened without the
    // backup-semantics flag.
    const HANDLE handle =
        ::CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_NO_BUFFERING | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // Devices ("NUL", "COM1") and pipes open too; only files count.
    const bool isFile = ::GetFileType(handle) == FILE_TYPE_DISK;
    ::CloseHandle(handle);
    return isFile;
}

std::vector<std::string> Win32FileSystem::FindFiles(const std::string& folder,
                                                    std::string_view pattern) const {
    return Search(*this, folder, pattern,
                  [](DWORD bits) { return !(bits & FILE_ATTRIBUTE_DIRECTORY); });
}

std::vector<std::string> Win32FileSystem::SubFolders(const std::string& folder) const {
    // SubFolders searches with "*" and keeps every entry with the directory bit, hidden and system
    // folders included.
    return Search(*this, folder, "*",
                  [](DWORD bits) { return (bits & FILE_ATTRIBUTE_DIRECTORY) != 0; });
}

bool Win32FileSystem::IsRootFolder(const std::string& path) const {
    // FullPath resolves a relative path against the current folder and removes a "\\?\" prefix
    // first.
    auto full = FullPath(path);
    if (!full) return false;
    while (!full->empty() && (full->back() == L'\\' || full->back() == L'/')) full->pop_back();
    // "C:" of "C:\", or "\\server\share".
    if (full->size() == 2 && IsLetter((*full)[0]) && (*full)[1] == L':') return true;
    // After the trim, a share root looks like "\\srv\pub": the next backslash is at index 5, the
    // share name follows it, and no further backslash comes after. "\\srv\pub\x" and "\\srv" both
    // give false.
    if (!full->starts_with(L"\\\\")) return false;
    const std::size_t share = full->find(L'\\', 2);
    return share != std::wstring::npos && share > 2 && share + 1 < full->size() &&
           full->find(L'\\', share + 1) == std::wstring::npos;
}

std::optional<FileIdentity> Win32FileSystem::Identity(const std::string& path) const {
    const UniqueHandle handle = OpenForAttributes(path);
    if (!handle) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle.get(), &info)) return std::nullopt;
    // The high and low halves of the file index form one 64-bit number. Together with the volume
    // serial number, it tells when two paths lead to one file.
    return FileIdentity{
        info.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::size_t Win32FileSystem::MaxPathLength() const { return MAX_PATH; }

std::size_t Win32FileSystem::PathLength(std::string_view path) const {
    const auto wide = WideFromUtf8(path);
    // Length is counted in UTF-16 units to match MaxPathLength. For example, "é" is two UTF-8
    // bytes but one unit. Text that cannot be converted is counted in bytes.
    return wide ? wide->size() : path.size();
}

const FileSystem& NativeFileSystem() {
    // This is a function-local static, so it is built once, on the first call, and the same object
    // is shared after that.
    static const Win32FileSystem native;
    return native;
}

}  // namespace corvina
