// The seam for every modal interaction: the window uses Qt's dialogs, tests a scripted fake.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvina {

enum class MessageButtons { kOk, kYesNo };
enum class MessageIcon { kNone, kExclamation, kInformation, kQuestion, kCritical };
enum class MessageAnswer { kOk, kYes, kNo };

// One modal message box. Texts are UTF-8; the caption is always given in full
// (the caller substitutes the application title when it has no caption of its own).
struct MessageBoxRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::kOk;
    MessageIcon icon = MessageIcon::kNone;
};

// One entry of a file dialog's list of file types: its text and its pattern.
struct FileFilter {
    std::string description;  // "Text Files (*.txt)"
    std::string pattern;      // "*.txt"
};

// A modal save-file dialog. The first filter is preselected.
struct SaveFileRequest {
    std::string title;
    std::string fileName;  // the name shown at first
    std::vector<FileFilter> filters;
    std::string defaultExtension;   // empty: a name is used as typed
    bool confirmOverwrite = false;  // the dialog itself asks about an existing file
};

// A modal open-file dialog. The first filter is preselected; no initial folder
// is set. The names are not checked: a typed name is returned as typed.
struct OpenFilesRequest {
    std::string title;
    std::vector<FileFilter> filters;
    bool multiSelect = false;
    std::size_t nameBufferSize = 0;  // characters the answer may take; 0: no limit
};

// Thrown by ShowOpenFiles when the chosen names do not fit the name buffer.
class FileSelectionTooLarge : public std::runtime_error {
  public:
    FileSelectionTooLarge() : std::runtime_error("The file name buffer is too small") {}
};

// What an open-file answer takes in a name buffer: its characters (code
// points of the UTF-8 text; the NUL separators count as the terminators of
// the parts before them), one terminator after the last part and one more.
inline std::size_t NameBufferCharacters(std::string_view answer) {
    std::size_t characters = 2;
    for (const char byte : answer)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
    return characters;
}

// A modal folder browser opening with `initialFolder` selected (none when empty).
struct FolderBrowseRequest {
    std::string prompt;
    std::string initialFolder;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Shows the box and waits until it is dismissed; returns the button pressed.
    virtual MessageAnswer ShowMessage(const MessageBoxRequest& request) = 0;
    // Shows a save-file dialog; the chosen path (UTF-8), or "" when cancelled.
    virtual std::string ShowSaveFile(const SaveFileRequest& request) = 0;
    // Shows an open-file dialog. Answers "" when cancelled, the full path of
    // one chosen file, or the folder followed by each chosen name, separated
    // by NUL characters (UTF-8). Throws FileSelectionTooLarge when the answer
    // does not fit the request's name buffer. Without a window: cancelled.
    virtual std::string ShowOpenFiles(const OpenFilesRequest&) { return std::string(); }
    // Shows the folder browser; the chosen folder's path, or "" when
    // cancelled. Without a window: cancelled.
    virtual std::string BrowseForFolder(const FolderBrowseRequest&) { return std::string(); }
    // Opens the folder (UTF-8 path) in the platform's file manager without
    // waiting for it; a failure to open is not reported. Without a window:
    // nothing opens.
    virtual void OpenFolderInFileManager(const std::string& /*folder*/) {}
};

}  // namespace corvina
