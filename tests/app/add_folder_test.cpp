// "Add All EML File(s) In Folder" on real temporary trees: the folder browser
// through the scripted Dialogs, the settings, the busy pointer and the rules
// of which files are listed.
#include <sys/stat.h>

#include <QMimeData>
#include <QUrl>

#include "../intake/file_system_double.h"
#include "form1_fixture.h"
#include "special_files.h"

namespace corvina::testing {
namespace {

class AddFolderTest : public Form1Test {
  protected:
    QString Data(const QString& relative) const { return dataFolder_.filePath(relative); }

    // Mail/ with files of every kind the rules tell apart, and three levels.
    QString MakeMailTree() {
        for (const char* name :
             {"Mail/a.eml", "Mail/B.EML", "Mail/b.txt", "Mail/~lock.eml", "Mail/.dot.eml",
              "Mail/.ro.eml", "Mail/sub/c.eml", "Mail/sub/deeper/d.eml", "Mail/sub/deeper/x.msg",
              "Mail/sub2/e.eml", "Mail/.hidden/f.eml"}) {
            WriteDataFile(name, "someone@example.com");
        }
        EXPECT_EQ(::chmod(Data("Mail/.ro.eml").toLocal8Bit().constData(), 0444), 0);
        MakeFifo(Data("Mail/pipe.eml").toStdString());
        return Data("Mail");
    }
};

TEST_F(AddFolderTest, ListsEmlFilesFolderFirstThenLevelByLevel) {
    const QString mail = MakeMailTree();
    Form1& form = MakeForm();
    dialogs_->browseAnswers.push_back(mail.toStdString());
    bool busyWhileScanning = true;
    onYield_ = [&] { busyWhileScanning = busyWhileScanning && form.IsBusy(); };
    Click(Control::kAddFolder);

    // Left out: b.txt and x.msg (pattern), ~lock.eml (tilde), .dot.eml (hidden
    // + archive, 34) and the FIFO. Kept: .ro.eml (hidden + archive + read-only,
    // 35) and the files of the hidden folder (18 is not a protected value).
    EXPECT_EQ(
        Rows(*form.fileList()),
        (QStringList{mail + "/.ro.eml", mail + "/a.eml", mail + "/B.EML", mail + "/.hidden/f.eml",
                     mail + "/sub/c.eml", mail + "/sub2/e.eml", mail + "/sub/deeper/d.eml"}));
    EXPECT_GT(yields_, 0);
    EXPECT_TRUE(busyWhileScanning);
    EXPECT_EQ(form.MousePointer(), Form1::kDefaultPointer);
    EXPECT_TRUE(dialogs_->shown.empty());
    ASSERT_EQ(dialogs_->browseRequests.size(), 1u);
    EXPECT_EQ(dialogs_->browseRequests[0].prompt, "Please select folder:");
}

TEST_F(AddFolderTest, SettingsAreWrittenAndTheNextPressOpensAtTheLastFolder) {
    const QString first = Data("first");
    const QString second = Data("second");
    WriteDataFile("first/a.eml", "");
    WriteDataFile("second/b.eml", "");
    Form1& form = MakeForm();
    dialogs_->browseAnswers = {first.toStdString(), first.toStdString(), second.toStdString()};
    Click(Control::kAddFolder);
    EXPECT_EQ(SettingsStore::Read("Extension"), "eml");
    EXPECT_EQ(SettingsStore::Read("LastFolder"), first);
    Click(Control::kAddFolder);  // the same folder again: every file is listed twice
    Click(Control::kAddFolder);
    EXPECT_EQ(SettingsStore::Read("LastFolder"), second);

    ASSERT_EQ(dialogs_->browseRequests.size(), 3u);
    EXPECT_EQ(dialogs_->browseRequests[0].initialFolder, "");  // first use: nothing preselected
    EXPECT_EQ(dialogs_->browseRequests[1].initialFolder, first.toStdString());
    EXPECT_EQ(dialogs_->browseRequests[2].initialFolder, first.toStdString());
    EXPECT_EQ(Rows(*form.fileList()),
              (QStringList{first + "/a.eml", first + "/a.eml", second + "/b.eml"}));
}

TEST_F(AddFolderTest, CancelWritesTheExtensionOnlyAndScansNothing) {
    SettingsStore::Write("LastFolder", "/kept/from/before");
    Form1& form = MakeForm();
    Click(Control::kAddFolder);  // no scripted answer: the browser is cancelled
    EXPECT_EQ(SettingsStore::Read("Extension"), "eml");
    EXPECT_EQ(SettingsStore::Read("LastFolder"), "/kept/from/before");
    ASSERT_EQ(dialogs_->browseRequests.size(), 1u);
    EXPECT_EQ(dialogs_->browseRequests[0].initialFolder, "/kept/from/before");
    EXPECT_EQ(form.fileList()->RowCount(), 0);
    EXPECT_EQ(yields_, 0);  // nothing was scanned
    EXPECT_EQ(form.MousePointer(), Form1::kDefaultPointer);
    EXPECT_TRUE(dialogs_->shown.empty());
}

// The root of the file system (a temporary folder stands in for "/"): joined
// paths carry no doubled separator.
TEST_F(AddFolderTest, RootFolderGivesPathsWithoutADoubledSeparator) {
    WriteDataFile("a.eml", "");
    WriteDataFile("sub/c.eml", "");
    auto fs = std::make_shared<FileSystemDouble>(NativeFileSystem());
    fs->root = dataFolder_.path().toStdString();
    fileSystem_ = fs;
    Form1& form = MakeForm();
    dialogs_->browseAnswers.push_back("/");
    Click(Control::kAddFolder);
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{"/a.eml", "/sub/c.eml"}));
    EXPECT_EQ(SettingsStore::Read("LastFolder"), "/");
}

// Failures: a folder that denies listing is dropped without a word; one that
// fails otherwise is reported by the scan (its own procedure) and again when
// its files are listed (this handler's procedure, step 120). The other
// folders are listed and the pointer is put back.
TEST_F(AddFolderTest, FailuresAreReportedWithTheirProcedureAndTheRestIsListed) {
    const QString mail = MakeMailTree();
    auto fs = std::make_shared<FileSystemDouble>(NativeFileSystem());
    fs->denied.insert((mail + "/sub").toStdString());
    fs->failing.insert((mail + "/sub2").toStdString());
    fileSystem_ = fs;
    Form1& form = MakeForm();
    dialogs_->browseAnswers.push_back(mail.toStdString());
    Click(Control::kAddFolder);

    EXPECT_EQ(Rows(*form.fileList()), (QStringList{mail + "/.ro.eml", mail + "/a.eml",
                                                   mail + "/B.EML", mail + "/.hidden/f.eml"}));
    ASSERT_EQ(dialogs_->shown.size(), 2u);
    for (const MessageBoxRequest& report : dialogs_->shown) {
        EXPECT_EQ(report.caption, "Application Error");
        EXPECT_EQ(report.icon, MessageIcon::kExclamation);
        EXPECT_NE(report.text.find("sub2"), std::string::npos) << report.text;
    }
    EXPECT_NE(dialogs_->shown[0].text.find(
                  "\r\nin Vantrel2021/08/31.AddFolder.GetSubDirectories2016 at line 118\r\r"),
              std::string::npos)
        << dialogs_->shown[0].text;
    EXPECT_NE(dialogs_->shown[1].text.find(
                  "\r\nin Quillon2021/08/31.Form1.PushButton4_Click at line 120\r\r"),
              std::string::npos)
        << dialogs_->shown[1].text;
    EXPECT_EQ(form.MousePointer(), Form1::kDefaultPointer);
}

// The window stays usable during the scan: a drop made meanwhile is listed
// in between, and closing the window ends the handler at once.
TEST_F(AddFolderTest, DropDuringTheScanIsListedAndClosingStopsIt) {
    const QString mail = MakeMailTree();
    const QString dropped = WriteDataFile("dropped.txt", "");
    Form1& form = MakeForm();
    dialogs_->browseAnswers = {mail.toStdString(), mail.toStdString()};
    bool dropSent = false;
    onYield_ = [&] {
        if (dropSent || form.fileList()->RowCount() != 1) return;
        dropSent = true;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dropped)});
        form.ListView1_OLEDragDrop(data);
    };
    Click(Control::kAddFolder);
    ASSERT_TRUE(dropSent);
    QStringList rows = Rows(*form.fileList());
    const auto at = rows.indexOf(dropped);
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 7);  // among the folder's rows, not after them
    rows.removeAt(at);
    EXPECT_EQ(rows, (QStringList{mail + "/.ro.eml", mail + "/a.eml", mail + "/B.EML",
                                 mail + "/.hidden/f.eml", mail + "/sub/c.eml", mail + "/sub2/e.eml",
                                 mail + "/sub/deeper/d.eml"}));

    onYield_ = [&] {
        if (form.fileList()->RowCount() == 10) form.close();
    };
    Click(Control::kAddFolder);
    EXPECT_EQ(form.fileList()->RowCount(), 10);  // nothing after the close
    EXPECT_TRUE(form.closing());
    EXPECT_TRUE(dialogs_->shown.empty());
}

}  // namespace
}  // namespace corvina::testing
