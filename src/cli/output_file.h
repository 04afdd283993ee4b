// Buffered output of the address lines, to standard output or a file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace corvina::cli {

// The reader of standard output went away (for example "| head"): stop quietly.
class OutputClosed : public std::exception {};

class OutputFile {
public:
    // Empty path: standard output. Throws std::runtime_error when the file cannot be created.
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void WriteLine(std::string_view line);
    // Writes bytes as they are (line ends included by the caller).
    void Write(std::string_view bytes);
    // Writes out everything buffered; throws OutputClosed or std::runtime_error.
    void Flush();
    // Flushes and, for a file, closes it, reporting a late write error.
    void Close();
    // The file's path, or "standard output".
    const std::string& name() const { return name_; }

private:
    std::string name_;
    int fd_ = 1;
    bool ownsFd_ = false;
    std::string buffer_;
};

}  // namespace corvina::cli
