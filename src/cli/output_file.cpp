#include "output_file.h"

#include "platform/replacement_file.h"
#include "platform/writable_file.h"

namespace corvina::cli {
namespace {
constexpr size_t kFlushAt = 64 * 1024;

const char* StepWords(FileWriteError::Step step) {
    switch (step) {
        case FileWriteError::Step::kCreate:
            return "cannot create";
        case FileWriteError::Step::kCreateTemporary:
            return "cannot create a temporary file beside it";
        case FileWriteError::Step::kWrite:
            return "cannot write";
        case FileWriteError::Step::kSetPermissions:
            return "cannot set the permissions";
        case FileWriteError::Step::kReplace:
            return "cannot replace";
    }
    return "cannot write";
}

// Runs an action on the file and puts a failure in the words the user reads:
// "out.txt: cannot write: No space left on device". Standard output's
// failures name no path; `name` stands in.
template <typename Action>
void Reported(const std::string& name, Action&& action) {
    try {
        action();
    } catch (const ReaderGone&) {
        throw OutputClosed();
    } catch (const FileWriteError& error) {
        const std::string& subject = error.path().empty() ? name : error.path();
        throw std::runtime_error(subject + ": " + StepWords(error.step()) + ": " + error.reason());
    }
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : name_(path.empty() ? "standard output" : path) {
    Reported(name_, [&] {
        if (path.empty())
            file_ = StandardOutput();
        else if (WritesInPlace(path))
            file_ = CreateInPlace(path);
        else
            file_ = CreateReplacement(path);
    });
}

// Without Finish, a replacement removes its temporary file.
OutputFile::~OutputFile() = default;

void OutputFile::WriteLine(std::string_view line) {
    buffer_.append(line);
    buffer_.push_back('\n');
    if (buffer_.size() >= kFlushAt) Flush();
}

void OutputFile::Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kFlushAt) Flush();
}

void OutputFile::Flush() {
    Reported(name_, [&] { file_->Write(buffer_); });
    buffer_.clear();
}

void OutputFile::Close() {
    if (closed_) return;
    Flush();
    closed_ = true;
    Reported(name_, [&] { file_->Finish(); });
}

}  // namespace corvina::cli
