// Drag and drop onto the file list: QDragMoveEvent and QDropEvent with URL
// data sent to the real list's viewport.
#include <QMimeData>
#include <QUrl>

#include "../intake/file_system_double.h"
#include "common/error_report.h"
#include "form1_fixture.h"
#include "intake/folder_scan.h"

namespace corvina::testing {
namespace {

class DropTest : public Form1Test {
  protected:
    QString Data(const QString& relative) const { return dataFolder_.filePath(relative); }

    static std::unique_ptr<QMimeData> FilesData(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }

    // A drag from a file manager entering the list and moving over it; whether
    // the list takes it, and as what. Qt passes moves and the drop only to the
    // widget that accepted the drag's entry.
    std::pair<bool, Qt::DropAction> DragOver(const QMimeData& data,
                                             Qt::DropActions actions = Qt::CopyAction |
                                                                       Qt::MoveAction,
                                             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* viewport = form_->fileList()->viewport();
        QDragEnterEvent enter(kAt, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted()) return {false, enter.dropAction()};
        QDragMoveEvent move(kAt, actions, &data, Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(viewport, &move);
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(viewport, &leave);
        return {move.isAccepted(), move.dropAction()};
    }

    // A drag that enters the list and is dropped there at once; whether the
    // drop was taken. The rows come once the event loop has run.
    static bool SendDrop(QWidget* viewport, const QMimeData& data) {
        QDragEnterEvent enter(kAt, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(kAt, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }

    bool Drop(const QMimeData& data) {
        const bool taken = SendDrop(form_->fileList()->viewport(), data);
        QCoreApplication::processEvents();
        return taken;
    }

    static constexpr QPoint kAt{20, 30};
};

TEST_F(DropTest, DataWithoutFilesShowsNoDropAndDropsNothing) {
    Form1& form = MakeForm();
    QMimeData text;
    text.setText("/not/a/file/list.eml");
    QMimeData web;
    web.setUrls({QUrl("https://example.com/a.eml")});
    for (const QMimeData* data : {&text, &web}) {
        EXPECT_FALSE(DragOver(*data).first);
        EXPECT_FALSE(Drop(*data));
    }
    EXPECT_EQ(form.fileList()->RowCount(), 0);
}

TEST_F(DropTest, FilesAreTakenAsACopyNeverAsAMove) {
    MakeForm();
    const auto data = FilesData({Data("a.eml")});
    const auto copy = std::make_pair(true, Qt::CopyAction);
    EXPECT_EQ(DragOver(*data), copy);
    // Shift asks the file manager for a move: still taken as a copy.
    EXPECT_EQ(DragOver(*data, Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier), copy);
    EXPECT_EQ(DragOver(*data, Qt::LinkAction | Qt::MoveAction),
              std::make_pair(true, Qt::LinkAction));
    EXPECT_FALSE(DragOver(*data, Qt::MoveAction).first);
}

TEST_F(DropTest, FilesAsDeliveredFoldersScannedWithEveryFile) {
    const QString a = WriteDataFile("a.eml", "");
    const QString notes = WriteDataFile("notes.txt", "");
    for (const char* name : {"Box/a.eml", "Box/b.txt", "Box/~x.eml", "Box/.dot", "Box/sub/c.msg",
                             "Second/z.eml", "Second/deep/y", ".hidden/inside.eml"}) {
        WriteDataFile(name, "");
    }
    Form1& form = MakeForm();
    const QString missing = Data("gone.eml");
    // In drop order: a file, a file not there (listed as delivered), a folder,
    // a file inside that folder again, a second folder and a hidden folder
    // (listed like a file).
    const auto data = FilesData(
        {a, missing, Data("Box"), Data("Box/b.txt"), Data("Second"), Data(".hidden"), notes});
    EXPECT_TRUE(Drop(*data));
    EXPECT_EQ(Rows(*form.fileList()),
              (QStringList{a, missing, Data("Box/a.eml"), Data("Box/b.txt"), Data("Box/sub/c.msg"),
                           Data("Box/b.txt"), Data("Second/z.eml"), Data("Second/deep/y"),
                           Data(".hidden"), notes}));
    EXPECT_TRUE(dialogs_->shown.empty());
}

// A dropped folder whose subfolders cannot be listed: the scan's failure is
// shown as the error report under the scan's procedure; the drop itself has no
// trap, so the folder's files that cannot be listed are passed over in silence.
TEST_F(DropTest, ScanFailureOfADroppedFolderShowsTheErrorReport) {
    const QString kept = WriteDataFile("Box/a.eml", "");
    WriteDataFile("Box/broken/b.eml", "");
    const QString after = WriteDataFile("Box/fine/c.eml", "");
    auto fs = std::make_shared<FileSystemDouble>(NativeFileSystem());
    fs->failing.insert(Data("Box/broken").toStdString());
    fileSystem_ = fs;
    Form1& form = MakeForm();
    EXPECT_TRUE(Drop(*FilesData({Data("Box")})));
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{kept, after}));
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    const MessageBoxRequest& report = dialogs_->shown[0];
    EXPECT_EQ(report.caption, "Application Error");
    EXPECT_EQ(report.icon, MessageIcon::kExclamation);
    EXPECT_EQ(report.buttons, MessageButtons::kOk);
    const std::string broken = Data("Box/broken/").toStdString();
    EXPECT_EQ(report.text, ErrorReportText(broken + ": Input/output error", kScanProcedure,
                                           kListSubfoldersStep));
}

// A drop made while an extraction run holds the busy pointer is listed.
TEST_F(DropTest, DropDuringARunIsAppended) {
    const QString a = WriteDataFile("a.eml", "one@example.com");
    const QString b = WriteDataFile("b.eml", "two@example.com");
    WriteDataFile("Box/c.eml", "");
    Form1& form = MakeForm();
    form.fileList()->AppendRow(a);
    const auto data = FilesData({b, Data("Box")});
    bool dropped = false;
    bool busyAtDrop = false;
    onYield_ = [&] {
        if (dropped) return;
        dropped = true;
        busyAtDrop = form.IsBusy();
        EXPECT_TRUE(SendDrop(form.fileList()->viewport(), *data));
    };
    Click(Control::kStartExtracting);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(busyAtDrop);
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{a, b, Data("Box/c.eml")}));
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"one@example.com"}));
}

}  // namespace
}  // namespace corvina::testing
