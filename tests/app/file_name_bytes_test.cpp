// Files whose names are not valid UTF-8 (a Latin-1 "é", byte 0xE9) on real
// temporary folders: every way of listing them shows a readable row and the
// run reads the very file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QMimeData>
#include <functional>

#include "form1_fixture.h"

namespace corvina::testing {
namespace {

const QByteArray kLatinName("caf\xE9.eml");
const QString kShownName = QStringLiteral("caf\uFFFD.eml");  // the byte shown as a replacement

class FileNameBytesTest : public Form1Test {
  protected:
    // Latin/ holds the Latin-1 named file and one with a plain name.
    void SetUp() override {
        Form1Test::SetUp();
        latin_ = QFile::encodeName(dataFolder_.filePath("Latin"));
        ASSERT_EQ(::mkdir(latin_.constData(), 0755), 0);
        WriteBytes(latin_ + "/" + kLatinName, "From: cafe@example.com\r\n");
        plain_ = WriteDataFile("Latin/plain.eml", "To: plain@example.com\r\n");
    }

    // QTemporaryDir removes files by their decoded names, which miss this one.
    void TearDown() override { ::unlink((latin_ + "/" + kLatinName).constData()); }

    static void WriteBytes(const QByteArray& path, const QByteArray& content) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path.toStdString();
        ASSERT_EQ(::write(fd, content.constData(), content.size()), content.size());
        ::close(fd);
    }

    // A drop as a file manager sends it: a URI list whose paths carry the
    // name's bytes percent-encoded.
    void DropPaths(const QList<QByteArray>& paths) {
        QMimeData data;
        QByteArray uriList;
        for (const QByteArray& path : paths)
            uriList += "file://" + path.toPercentEncoding("/") + "\r\n";
        data.setData(QStringLiteral("text/uri-list"), uriList);
        QWidget* viewport = form_->fileList()->viewport();
        const QPoint at(20, 30);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        ASSERT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();  // the rows are listed once the drop is answered
    }

    QString Latin() const { return QFile::decodeName(latin_); }

    QByteArray latin_;
    QString plain_;
};

// Each way of listing the file: the row shows the name readably, a screen
// reader reads the same, and the run finds the file's address without a report.
TEST_F(FileNameBytesTest, ListedFilesShowAReadableNameAndTheirAddressesAreFound) {
    struct Intake {
        const char* name;
        std::function<void()> add;
    };
    const Intake intakes[] = {
        {"Add All EML File(s) In Folder",
         [this] {
             dialogs_->browseAnswers.push_back(latin_.toStdString());
             Click(Control::kAddFolder);
         }},
        {"a dropped folder", [this] { DropPaths({latin_}); }},
        {"dropped files",
         [this] {
             DropPaths({latin_ + "/" + kLatinName, plain_.toUtf8()});
         }},
    };
    const QStringList shown{Latin() + "/" + kShownName, plain_};
    for (const Intake& intake : intakes) {
        SCOPED_TRACE(intake.name);
        dialogs_->shown.clear();
        Form1& form = MakeForm();
        intake.add();
        EXPECT_EQ(Rows(*form.fileList()), shown);
        EXPECT_EQ(AccessibleRows(*form.fileList()), shown);

        Click(Control::kStartExtracting);
        EXPECT_EQ(Rows(*form.resultList()), (QStringList{"cafe@example.com", "plain@example.com"}));
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
    }
}

// Dragging a row along the list moves its file with its text.
TEST_F(FileNameBytesTest, ARowDraggedAlongTheListTakesItsFileWithIt) {
    Form1& form = MakeForm();
    DropPaths({plain_.toUtf8(), latin_ + "/" + kLatinName});
    ListControl& files = *form.fileList();
    ASSERT_EQ(Rows(files), (QStringList{plain_, Latin() + "/" + kShownName}));
    const auto rowCenter = [&](int row) {
        return files.visualRect(files.model()->index(row - 1, 0)).center();
    };
    QTest::mousePress(files.viewport(), Qt::LeftButton, {}, rowCenter(2));
    QTest::mouseMove(files.viewport(), rowCenter(1));
    QTest::mouseRelease(files.viewport(), Qt::LeftButton, {}, rowCenter(1));
    ASSERT_EQ(Rows(files), (QStringList{Latin() + "/" + kShownName, plain_}));

    Click(Control::kStartExtracting);
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"cafe@example.com", "plain@example.com"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
}

}  // namespace
}  // namespace corvina::testing
