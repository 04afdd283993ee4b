/*
 * Finds the sample folder and joins the full paths of its files into one separator-joined text.
 * Splits that text back into paths, and maps the stored form one byte to one Latin-1 character and
 * back. ListContainsText scans the list's rows for an exact text.
 */
#include "app/sample_files.h"

#include "intake/folder_scan.h"

namespace corvina {

std::string SampleFolderOf(const FileSystem& fs, std::string_view applicationFolder,
                           std::string_view installedSampleFolder) {
    std::string beside(applicationFolder);
    // A separator is added only when the folder does not already end with one, so with '/' both
    // "/app" and "/app/" give "/app/Samples".
    if (beside.empty() || beside.back() != fs.Separator()) beside.push_back(fs.Separator());
    beside += "Samples";
    const std::string installed(installedSampleFolder);
    // The folder beside the program wins whenever it exists. The installed folder is chosen only
    // when it is named and is a folder.
    if (IsFolder(fs, beside) || installed.empty() || !IsFolder(fs, installed)) return beside;
    return installed;
}

std::string SampleListOf(const FileSystem& fs, std::string_view sampleFolder) {
    const std::string folder(sampleFolder);
    std::vector<std::string> names;
    try {
        names = ListFolderFiles(fs, folder, "*.*");
    } catch (const FileSystemError& error) {
        // No sample folder simply means no samples.
        if (error.kind() != FileSystemError::Kind::kNotFound) throw;
    }
    std::string plain;
    for (const std::string& name : names) {
        // The separator goes before every path but the first, so none ends the list.
        if (!plain.empty()) plain.push_back(kSampleListSeparator);
        plain += folder;
        plain.push_back(fs.Separator());
        plain += name;
    }
    return plain;
}

std::vector<std::string> SplitSampleList(std::string_view plain) {
    std::vector<std::string> paths;
    if (plain.empty()) return paths;
    size_t start = 0;
    while (true) {
        const size_t end = plain.find(kSampleListSeparator, start);
        // When no separator remains, end is npos and the length runs past the text, so substr
        // takes the rest. "a||b" gives three paths, the middle one empty.
        paths.emplace_back(plain.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return paths;
}

QString SnapshotText(std::string_view scrambled) {
    return QString::fromLatin1(scrambled.data(), static_cast<qsizetype>(scrambled.size()));
}

std::string SnapshotBytes(const QString& stored) { return stored.toLatin1().toStdString(); }

bool ListContainsText(const ListRows& list, std::string_view text) {
    const int count = list.RowCount();
    for (int row = 1; row <= count; ++row) {
        if (list.RowText(row) == text) return true;
    }
    return false;
}

}  // namespace corvina
