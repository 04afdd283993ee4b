// Buffered output of the address lines, to standard output or a file.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvina {
class WritableFile;
}

namespace corvina::cli {

// The reader of standard output went away (for example "| head"): stop quietly.
class OutputClosed : public std::exception {};

class OutputFile {
  public:
    // Empty path: standard output. A file is written under a temporary name
    // and replaces the old one only at Close, so a run that fails or is
    // interrupted leaves the old file whole; what is not a regular file (a
    // device, a FIFO) is written in place. Throws std::runtime_error when the
    // file cannot be created.
    explicit OutputFile(const std::string& path);
    // Without a successful Close, the temporary file is removed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void WriteLine(std::string_view line);
    // Writes bytes as they are (line ends included by the caller).
    void Write(std::string_view bytes);
    // Writes out everything buffered; throws OutputClosed or std::runtime_error.
    void Flush();
    // Flushes and, for a file, puts it in place of the old one, reporting a
    // late write error; once closed, further calls do nothing.
    void Close();
    // The file's path, or "standard output".
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::unique_ptr<WritableFile> file_;
    bool closed_ = false;
    std::string buffer_;
};

}  // namespace corvina::cli
