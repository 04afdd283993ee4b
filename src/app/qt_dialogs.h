// The real Dialogs: Qt's modal message boxes.
#pragma once

#include <QPointer>
#include <QWidget>

#include "common/dialogs.h"

namespace corvina {

class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
    std::string ShowSaveFile(const SaveFileRequest& request) override;
    std::string ShowOpenFiles(const OpenFilesRequest& request) override;
    std::string BrowseForFolder(const FolderBrowseRequest& request) override;
    void OpenFolderInFileManager(const std::string& folder) override;

  private:
    QPointer<QWidget> parent_;
};

// The text as a Qt label shows it: CR LF and lone CRs become line breaks.
QString DisplayedMessageText(const std::string& text);

// A file type as Qt's file dialog lists it: the description, with the pattern
// in parentheses unless the description already ends with it. On systems
// where "*.*" would hide names without a dot, it matches every name ("*").
QString NameFilterOf(const FileFilter& filter);

// The open-file dialog's answer for the files chosen (full paths, all in one
// folder): "" for none, the path for one, otherwise the folder followed by
// each name, separated by NUL characters.
std::string OpenFilesAnswer(const QStringList& chosen);

}  // namespace corvina
