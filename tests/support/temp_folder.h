// A temporary folder for a test, removed with everything in it afterwards.
// Paths go in and come out as UTF-8 on every platform, with the platform's
// separator between the folder and the names given.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace corvina::testing {

// A path from UTF-8 text, and back; std::filesystem would use the system's
// code page on Windows.
inline std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
inline std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

class TempFolder {
  public:
    TempFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate = base / ("corvina-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                root_ = candidate;
                return;
            }
        }
        throw std::runtime_error("no temporary folder could be made");
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::string Root() const { return Utf8Text(root_); }
    // "a/b" is written with the platform's separator.
    std::string Path(const std::string& name) const {
        return Utf8Text((root_ / Utf8Path(name)).make_preferred());
    }

    // Writes content to name (folders created as needed) and returns the full path.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::filesystem::path path = (root_ / Utf8Path(name)).make_preferred();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return Utf8Text(path);
    }

  private:
    std::filesystem::path root_;
};

}  // namespace corvina::testing
