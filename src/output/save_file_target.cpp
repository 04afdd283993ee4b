#include "output/save_file_target.h"

#include <QFile>
#include <stdexcept>

namespace corvina {
namespace {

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
    if (!file_.open(QIODevice::WriteOnly)) Fail(file_);
}

void SaveFileTarget::Write(std::string_view bytes) {
    const qint64 size = static_cast<qint64>(bytes.size());
    if (file_.write(bytes.data(), size) != size) Fail(file_);
}

void SaveFileTarget::Commit() {
    if (!file_.commit()) Fail(file_);
}

TextTargetOpener SaveFileOpener() {
    return [](const std::string& fileName) -> std::unique_ptr<TextTarget> {
        return std::make_unique<SaveFileTarget>(fileName);
    };
}

}  // namespace corvina
