#include "app/save_file_target.h"

#include <QFile>
#include <stdexcept>

namespace corvina {
namespace {

constexpr std::size_t kWriteSize = 64 * 1024;

[[noreturn]] void Fail(const QSaveFile& file) {
    throw std::runtime_error(file.errorString().toStdString());
}

}  // namespace

SaveFileTarget::SaveFileTarget(const std::string& fileName)
    : file_(QString::fromStdString(fileName)) {
    // No direct-write fallback: a folder where the temporary file cannot be
    // made is reported rather than writing the target in place.
    file_.setDirectWriteFallback(false);
    if (fileName.empty()) throw std::runtime_error("Path not found");
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fail(file_);
    pending_.reserve(kWriteSize);
}

void SaveFileTarget::Write(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= kWriteSize) WritePending();
}

void SaveFileTarget::WritePending() {
    std::string_view rest = pending_;
    while (!rest.empty()) {
        // A write that stops short (the disk filled part way) is followed by
        // one that writes nothing and so carries the system's reason.
        const qint64 written = file_.write(rest.data(), static_cast<qint64>(rest.size()));
        if (written <= 0) Fail(file_);
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    pending_.clear();
}

void SaveFileTarget::Commit() {
    WritePending();
    if (!file_.commit()) Fail(file_);
}

TextTargetOpener SaveFileOpener() {
    return [](const std::string& fileName) -> std::unique_ptr<TextTarget> {
        return std::make_unique<SaveFileTarget>(fileName);
    };
}

}  // namespace corvina
