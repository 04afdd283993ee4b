// A regular file opened for reading at any 64-bit position, and the plain
// existence test: the system calls the engine and the helpers read files with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace corvina {

// A file that could not be opened or read; the reason as the system words it.
class ReadOnlyFileError : public std::runtime_error {
  public:
    explicit ReadOnlyFileError(const std::string& reason) : std::runtime_error(reason) {}
};

class ReadOnlyFile {
  public:
    // Opens a regular file. Anything else (missing, a folder, a FIFO, a device,
    // no permission) throws ReadOnlyFileError. Never blocks on a FIFO.
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The length when the file was opened.
    std::int64_t size() const { return size_; }

    // Reads up to `count` bytes at `offset`; fewer only at the end of the file
    // (0 past it). Throws ReadOnlyFileError when the read fails.
    std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t count);

  private:
#if defined(_WIN32)
    void* handle_ = nullptr;  // the file's HANDLE
#else
    int fd_ = -1;
#endif
    std::int64_t size_ = 0;
};

// True when the path's date and time can be read: an existing file or folder.
bool PathExists(const std::string& path) noexcept;

}  // namespace corvina
