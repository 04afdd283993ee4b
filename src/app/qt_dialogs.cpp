/*
 * Puts the dialog requests on screen with Qt. Each method builds a modal QFileDialog or
 * QMessageBox over `parent_`, runs it with exec and turns the answer into a std::string or a
 * MessageAnswer; a cancelled file or folder dialog gives an empty string. The helpers map message
 * icons, normalise line breaks, build name filters and pack several chosen files into one
 * NUL-separated answer.
 */
#include "app/qt_dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace corvina {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kExclamation:
            return QMessageBox::Warning;
        case MessageIcon::kInformation:
            return QMessageBox::Information;
        case MessageIcon::kQuestion:
            return QMessageBox::Question;
        case MessageIcon::kCritical:
            return QMessageBox::Critical;
        case MessageIcon::kNone:
            break;
    }
    // kNone, and any value the switch does not list, gives a box without an icon.
    return QMessageBox::NoIcon;
}

}  // namespace

QString DisplayedMessageText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // CRLF is replaced before lone CRs, so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QString NameFilterOf(const FileFilter& filter) {
    QString description = QString::fromStdString(filter.description);
    QString pattern = QString::fromStdString(filter.pattern);
#ifndef Q_OS_WIN
    // Off Windows the pattern becomes "*" and the description drops its " (*.*)": "All Files
    // (*.*)" ends up as "All Files (*)".
    if (pattern == QStringLiteral("*.*")) {
        pattern = QStringLiteral("*");
        description.remove(QStringLiteral(" (*.*)"));
    }
#endif
    const QString suffix = QStringLiteral(" (") + pattern + QLatin1Char(')');
    // The pattern is appended only when the description does not already end with it: "Text"
    // becomes "Text (*.txt)", while "Text (*.txt)" stays as it is.
    return description.endsWith(suffix) ? description : description + suffix;
}

std::string QtDialogs::ShowSaveFile(const SaveFileRequest& request) {
    QFileDialog dialog(parent_.data(), QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is suppressed unless the request asks for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters << NameFilterOf(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The first filter is the one preselected.
        dialog.selectNameFilter(filters.first());
    }
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted) return std::string();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? std::string() : chosen.first().toStdString();
}

std::string OpenFilesAnswer(const QStringList& chosen) {
    if (chosen.isEmpty()) return std::string();
    // A single file comes back as the full path the dialog gave.
    if (chosen.size() == 1) return chosen.first().toStdString();
    // Qt's dialog picks files in one folder; a name typed with a path of its
    // own is kept relative to the first file's folder, so joining still finds it.
    const QDir folder = QFileInfo(chosen.first()).absoluteDir();
    // Several files come back as the folder followed by each name, every part after a NUL:
    // "/d/a.txt" and "/d/b.txt" give "/d", NUL, "a.txt", NUL, "b.txt", with native separators.
    std::string answer = QDir::toNativeSeparators(folder.path()).toStdString();
    for (const QString& path : chosen) {
        answer += '\0';
        answer += QDir::toNativeSeparators(folder.relativeFilePath(path)).toStdString();
    }
    return answer;
}

std::string QtDialogs::ShowOpenFiles(const OpenFilesRequest& request) {
    QFileDialog dialog(parent_.data(), QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    QStringList filters;
    for (const FileFilter& filter : request.filters) filters << NameFilterOf(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.first());
    }
    if (dialog.exec() != QDialog::Accepted) return std::string();
    std::string answer = OpenFilesAnswer(dialog.selectedFiles());
    // A nameBufferSize of 0 sets no limit; otherwise an answer counted above it throws
    // FileSelectionTooLarge instead of being returned.
    if (request.nameBufferSize != 0 && NameBufferCharacters(answer) > request.nameBufferSize)
        throw FileSelectionTooLarge();
    return answer;
}

std::string QtDialogs::BrowseForFolder(const FolderBrowseRequest& request) {
    QFileDialog dialog(parent_.data(), QString::fromStdString(request.prompt));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const QString initial = QString::fromStdString(request.initialFolder);
    // The initial folder is used only when it names an existing folder; otherwise the dialog opens
    // where it chooses.
    if (!initial.isEmpty() && QFileInfo(initial).isDir()) dialog.setDirectory(initial);
    if (dialog.exec() != QDialog::Accepted) return std::string();
    const QStringList chosen = dialog.selectedFiles();
    // An answer that is not an existing folder counts as cancelled.
    if (chosen.isEmpty() || !QFileInfo(chosen.first()).isDir()) return std::string();
    return QDir::toNativeSeparators(chosen.first()).toStdString();
}

MessageAnswer QtDialogs::ShowMessage(const MessageBoxRequest& request) {
    const bool yesNo = request.buttons == MessageButtons::kYesNo;
    QMessageBox box(IconOf(request.icon), QString::fromStdString(request.caption),
                    DisplayedMessageText(request.text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent_.data());
    // Plain text keeps any markup-like characters in the message as they are written.
    box.setTextFormat(Qt::PlainText);
    const int pressed = box.exec();
    // A box without Yes and No always answers kOk; with them, anything other than Yes, closing the
    // box included, is kNo.
    if (!yesNo) return MessageAnswer::kOk;
    return pressed == QMessageBox::Yes ? MessageAnswer::kYes : MessageAnswer::kNo;
}

void QtDialogs::OpenFolderInFileManager(const std::string& folder) {
    // The folder opens with the desktop's handler for local folders; whether that succeeds is not
    // checked.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

}  // namespace corvina
