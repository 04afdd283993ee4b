/*
 * Turns UTF-8 paths into absolute wide paths. FullPath resolves a path against the current folder.
 * ApiPath adds the "\\?\" long-path prefix, as "\\?\UNC\" for network shares, so the wide calls
 * accept paths beyond MAX_PATH; device paths and already prefixed paths pass through unchanged.
 */
#include "platform/win32_path.h"

#include <windows.h>

#include "platform/win32_text.h"

namespace corvina {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";

}  // namespace

std::optional<std::wstring> FullPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto wide = WideFromUtf8(path);
    if (!wide) return std::nullopt;
    if (wide->starts_with(kLongPrefix)) {
        wide->erase(0, kLongPrefix.size());
        // "\\?\UNC\srv\share" loses its prefix to become "UNC\srv\share". Its first three
        // characters then become one backslash, giving "\\srv\share".
        if (wide->starts_with(L"UNC\\")) wide->replace(0, 3, L"\\");
        return wide;
    }
    // Asked for the length first, then filled; the folder may change in
    // between, hence the loop.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD needed = ::GetFullPathNameW(wide->c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (needed == 0) return std::nullopt;
        // When the buffer is large enough, GetFullPathNameW returns the length without the
        // terminator. Otherwise it returns the size needed including the terminator, so a result
        // equal to the buffer size still means too small.
        if (needed < full.size()) {
            full.resize(needed);
            return full;
        }
        full.resize(needed);
    }
}

std::optional<std::wstring> ApiPath(const std::string& path) {
    auto wide = WideFromUtf8(path);
    if (!wide || wide->empty()) return std::nullopt;
    if (wide->starts_with(kLongPrefix) || wide->starts_with(kDevicePrefix)) return wide;
    auto full = FullPath(path);
    if (!full) return std::nullopt;
    if (full->starts_with(kDevicePrefix)) return full;  // a device name such as "NUL"
    // "\\srv\share\f" becomes "\\?\UNC\srv\share\f". substr(1) keeps one of the two leading
    // backslashes.
    if (full->starts_with(L"\\\\")) return std::wstring(kLongPrefix) + L"UNC" + full->substr(1);
    return std::wstring(kLongPrefix) + *full;
}

}  // namespace corvina
