// The sample list: which files the "Samples" folder beside the program held
// when it was first recorded, kept scrambled in the settings store.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"
#include "platform/file_system.h"

namespace corvina {

// The settings key, the scramble key and the separator of the sample list.
inline constexpr const char* kSnapshotSetting = "Snapshot";
inline constexpr std::string_view kSampleListKey = "marigold";
inline constexpr char kSampleListSeparator = '|';

// The question asked after loading the samples.
inline constexpr std::string_view kOpenSamplesQuestion =
    "Would you like this software to open the folder where these sample files are stored "
    "(so that you can view them before working with them)?";

// The sample folder: "Samples" in the application folder when there is one
// (the build tree, a program kept together with its samples), otherwise the
// installed sample folder when that exists, otherwise "<folder>/Samples" still.
std::string SampleFolderOf(const FileSystem& fs, std::string_view applicationFolder,
                           std::string_view installedSampleFolder);

// The plain sample list: the full path of every file in the sample folder, in
// listing order, joined by "|" without one at the end. Paths are the
// platform's bytes (UTF-8 on POSIX), so any name comes back as it was. A
// missing sample folder gives the empty list; a folder that cannot be listed
// for another reason throws FileSystemError.
std::string SampleListOf(const FileSystem& fs, std::string_view sampleFolder);

// The paths of a plain sample list, in order; the empty list has none.
std::vector<std::string> SplitSampleList(std::string_view plain);

// The scrambled list as the settings store keeps it: each byte one character
// (U+0000 to U+00FF), so every byte value survives the store unchanged.
QString SnapshotText(std::string_view scrambled);
// The bytes back from the stored text (a character above U+00FF, which only
// a hand-edited store can hold, becomes "?").
std::string SnapshotBytes(const QString& stored);

// True when at least one row of the list has exactly this text (case-sensitive).
bool ListContainsText(const ListRows& list, std::string_view text);

}  // namespace corvina
