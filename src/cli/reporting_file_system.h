// A file system that answers through another one and tells of every folder
// whose subfolders could not be listed because access was denied or the
// folder had gone, and (when the scan hears of them through ReportTooLong)
// of folders whose paths are too long to open. The folder scan drops such
// folders without a word, as the window wants; the command line names them,
// as grep does.
#pragma once

#include <cerrno>
#include <string>
#include <system_error>

#include "common/failure_reporter.h"
#include "intake/folder_scan.h"
#include "platform/file_system.h"

namespace corvina::cli {

class ReportingFileSystem : public FileSystem {
  public:
    // Each such folder is reported as a failure of the scan's listing step,
    // described as "folder: reason".
    ReportingFileSystem(const FileSystem& inner, FailureReporter& reporter)
        : inner_(inner), reporter_(reporter) {}

    std::optional<std::uint32_t> Attributes(const std::string& path) const override {
        return inner_.Attributes(path);
    }
    bool IsFolder(const std::string& path) const override { return inner_.IsFolder(path); }
    bool CanOpenFile(const std::string& path) const override { return inner_.CanOpenFile(path); }
    std::vector<std::string> FindFiles(const std::string& folder,
                                       std::string_view pattern) const override {
        return inner_.FindFiles(folder, pattern);
    }
    std::vector<OpenableFile> FindOpenableFiles(const std::string& folder,
                                                std::string_view pattern) const override {
        return inner_.FindOpenableFiles(folder, pattern);
    }
    // Other listing failures reach the scan's own report; these two kinds do not.
    std::vector<std::string> SubFolders(const std::string& folder) const override {
        try {
            return inner_.SubFolders(folder);
        } catch (const FileSystemError& error) {
            if (error.kind() != FileSystemError::Kind::kOther) Report(error);
            throw;
        }
    }
    bool IsRootFolder(const std::string& path) const override { return inner_.IsRootFolder(path); }
    std::optional<FileIdentity> Identity(const std::string& path) const override {
        return inner_.Identity(path);
    }
    std::size_t MaxPathLength() const override { return inner_.MaxPathLength(); }
    std::size_t PathLength(std::string_view path) const override { return inner_.PathLength(path); }
    char Separator() const override { return inner_.Separator(); }

    // A folder the scan passed over for its path's length (ScanHooks::tooLong),
    // reported as the scan's length test failing, "folder: reason".
    void ReportTooLong(const std::string& folder) const {
        reporter_.Report(
            StepFailure{std::string(kScanProcedure), kPathLengthStep,
                        FolderName(folder) + ": " + std::generic_category().message(ENAMETOOLONG)});
    }

  private:
    // The folder as a user names it: without the separator the scan appends ("/" stays).
    static std::string FolderName(std::string path) {
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    void Report(const FileSystemError& error) const {
        reporter_.Report(StepFailure{std::string(kScanProcedure), kListSubfoldersStep,
                                     FolderName(error.path()) + ": " + error.reason()});
    }

    const FileSystem& inner_;
    FailureReporter& reporter_;
};

}  // namespace corvina::cli
