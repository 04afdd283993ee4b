#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

#include "platform/cleanup_on_signal.h"
#include "platform/posix_descriptor.h"
#include "platform/replacement_file.h"

namespace corvina {
namespace {

using Step = FileWriteError::Step;

// A dot name: folder walks leave hidden writable files out, so a run over the
// output's own folder does not read its unfinished output.
constexpr const char* kTemporaryPrefix = ".corvina-extract.";
constexpr int kNameAttempts = 100;

std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(8, ' ');
    for (char& c : suffix) c = kLetters[pick(source)];
    return suffix;
}

// The file a link leads to, so that the link stays a link; the path itself otherwise.
std::string ResolvedTarget(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return path;  // dangling: replaced like a file
    return resolved;
}

std::string FolderPrefix(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class PosixReplacementFile final : public WritableFile {
  public:
    explicit PosixReplacementFile(const std::string& path);
    // Removes the temporary file unless it was put in place.
    ~PosixReplacementFile() override;
    PosixReplacementFile(const PosixReplacementFile&) = delete;
    PosixReplacementFile& operator=(const PosixReplacementFile&) = delete;

    void Write(std::string_view bytes) override { WriteAllTo(fd_, bytes, name_); }
    void Finish() override;

  private:
    void Discard();
    [[noreturn]] void Fail(Step step, int error);

    std::string name_;    // as the caller gave it, for errors
    std::string target_;  // the file to replace (a link resolved)
    std::string temporary_;
    std::optional<struct stat> old_;  // the file being replaced, if there is one
    int fd_ = -1;
    bool committed_ = false;
};

PosixReplacementFile::PosixReplacementFile(const std::string& path)
    : name_(path), target_(ResolvedTarget(path)) {
    if (target_.empty() || target_.back() == '/')
        throw FileWriteError(Step::kCreate, name_, std::strerror(EISDIR));
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
        old_ = info;
        // A file the user may not write stays refused, as writing it in place would be.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            throw FileWriteError(Step::kCreate, name_, std::strerror(errno));
    }

    const std::string prefix = FolderPrefix(target_) + kTemporaryPrefix;
    SignalsHeld held;  // the handler knows the name before the file exists
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        temporary_ = prefix + RandomSuffix();
        if (!RemoveOnSignal(temporary_))
            throw FileWriteError(Step::kCreate, temporary_, std::strerror(ENAMETOOLONG));
        // 0666 and O_EXCL: the umask and the folder's default ACL apply as
        // they would to the file itself, and nothing existing is reused.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        const int error = errno;
        ForgetOnSignal();
        throw FileWriteError(Step::kCreateTemporary, name_, std::strerror(error));
    }
}

PosixReplacementFile::~PosixReplacementFile() {
    if (!committed_) Discard();
}

void PosixReplacementFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (temporary_.empty()) return;  // already removed
    SignalsHeld held;
    ::unlink(temporary_.c_str());
    ForgetOnSignal();
    temporary_.clear();
}

void PosixReplacementFile::Fail(Step step, int error) {
    Discard();
    throw FileWriteError(step, name_, std::strerror(error));
}

void PosixReplacementFile::Finish() {
    if (committed_) return;
    if (::fsync(fd_) != 0) Fail(Step::kWrite, errno);
    if (old_) {
        // Keep who owns the file and who may read it; the chown works for root
        // (or a group change for a member) and is left out otherwise. Set-id
        // bits have no meaning for a list of addresses and are not copied.
        if ((old_->st_uid != ::geteuid() || old_->st_gid != ::getegid()) &&
            ::fchown(fd_, old_->st_uid, old_->st_gid) != 0) {
            // not allowed: the new file stays ours
        }
        if (::fchmod(fd_, old_->st_mode & 0777) != 0) Fail(Step::kSetPermissions, errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(Step::kWrite, errno);
    {
        SignalsHeld held;
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(Step::kReplace, errno);
        committed_ = true;
        ForgetOnSignal();
    }
    // Make the rename itself lasting. The new content is in place already, so
    // a folder that cannot be synced (some file systems refuse) is no failure.
    const std::string folder = FolderPrefix(target_);
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::unique_ptr<WritableFile> CreateReplacement(const std::string& path) {
    return std::make_unique<PosixReplacementFile>(path);
}

bool WritesInPlace(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

}  // namespace corvina
