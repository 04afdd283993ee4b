/*
 * Opens a file for reading by its UTF-8 path, reads it at given offsets, and tells whether a path
 * names anything. The constructor takes the handle and records the size. It refuses folders, pipes
 * and devices with a ReadOnlyFileError worded for the user. ReadAt then reads from any offset
 * without relying on a shared position, and the destructor closes the handle. Every other failure
 * carries the system's wording of its error code.
 */
#include <windows.h>

#include <limits>

#include "platform/read_only_file.h"
#include "platform/win32_path.h"
#include "platform/win32_text.h"

namespace corvina {
namespace {

[[noreturn]] void Fail(DWORD error) { throw ReadOnlyFileError(SystemErrorText(error)); }

std::string KindOfNonFile(DWORD type) {
    if (type == FILE_TYPE_PIPE) return "is a pipe, not a regular file";
    if (type == FILE_TYPE_CHAR) return "is a device, not a regular file";
    return "is not a regular file";
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    const auto wide = ApiPath(path);
    if (!wide) Fail(ERROR_INVALID_NAME);
    // Others may go on reading, writing, renaming or deleting the file while
    // it is read, as they may on POSIX.
    const HANDLE handle = ::CreateFileW(wide->c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Saved before GetFileAttributesW, which may overwrite the last error. Opening a folder
        // this way fails, and the attribute check turns that failure into its own message.
        const DWORD error = ::GetLastError();
        const DWORD bits = ::GetFileAttributesW(wide->c_str());
        if (bits != INVALID_FILE_ATTRIBUTES && (bits & FILE_ATTRIBUTE_DIRECTORY))
            throw ReadOnlyFileError("is a folder, not a file");
        Fail(error);
    }
    handle_ = handle;
    // Only a disk file is kept, since only it has a size and offsets. The handle is closed here
    // because a constructor that throws never runs the destructor.
    if (const DWORD type = ::GetFileType(handle); type != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        handle_ = nullptr;
        throw ReadOnlyFileError(KindOfNonFile(type));
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle, &size)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(handle);
        handle_ = nullptr;
        Fail(error);
    }
    size_ = size.QuadPart;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
}

std::size_t ReadOnlyFile::ReadAt(std::int64_t offset, char* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        // Each round reads from its own absolute position, split into two 32-bit halves:
        // 0x100000010 gives Offset 0x10 and OffsetHigh 1.
        const std::uint64_t at = static_cast<std::uint64_t>(offset) + got;
        OVERLAPPED position{};
        position.Offset = static_cast<DWORD>(at);
        position.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD wanted = static_cast<DWORD>(
            std::min<std::size_t>(count - got, std::numeric_limits<DWORD>::max()));
        DWORD n = 0;
        if (!::ReadFile(handle_, buffer + got, wanted, &n, &position)) {
            const DWORD error = ::GetLastError();
            // A positioned read at or past the end reports this error rather than zero bytes. Both
            // cases end the loop, so a count shorter than asked means the end was reached.
            if (error == ERROR_HANDLE_EOF) break;
            Fail(error);
        }
        if (n == 0) break;
        got += n;
    }
    return got;
}

bool PathExists(const std::string& path) noexcept {
    try {
        const auto wide = ApiPath(path);
        if (!wide) return false;
        // Opened for its attributes, links followed, so a dangling link is
        // missing as it is on POSIX; a folder opens with backup semantics.
        const HANDLE handle =
            ::CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        FILETIME written{};
        const bool dated = ::GetFileTime(handle, nullptr, nullptr, &written);
        ::CloseHandle(handle);
        return dated;
    } catch (...) {
        return false;  // out of memory while converting the path
    }
}

}  // namespace corvina
