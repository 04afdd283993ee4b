// A small tmpfs mounted on a folder for the object's lifetime: a disk that
// fills up. Mounting needs the right to mount (root, or a mount namespace);
// callers skip their test when it is refused.
#pragma once

#include <errno.h>
#include <sys/mount.h>

#include <string>

namespace corvina::testing {

class SmallTmpfs {
  public:
    // size as mount(8) takes it: "64k", "1m".
    SmallTmpfs(std::string where, const std::string& size) : where_(std::move(where)) {
        const std::string options = "size=" + size;
        if (::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) != 0) error_ = errno;
    }
    ~SmallTmpfs() {
        if (mounted()) ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return error_ == 0; }
    int error() const { return error_; }  // errno of the refused mount

  private:
    std::string where_;
    int error_ = 0;
};

}  // namespace corvina::testing
