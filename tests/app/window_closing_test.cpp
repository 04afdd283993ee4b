// Closing the window while a command yields: the program is ending, so the
// command stops at once. That is no failure: no error report, no message, and
// nothing of the command happens after the close.
#include <QDir>
#include <QMimeData>
#include <QUrl>

#include "form1_fixture.h"

namespace corvina::testing {
namespace {

class WindowClosingTest : public Form1Test {
  protected:
    QString Data(const QString& relative) const { return dataFolder_.filePath(relative); }

    // The window closes at the first yield where `now` holds; any later yield is counted.
    void CloseAtYield(Form1& form, const std::function<bool()>& now) {
        onYield_ = [this, &form, now] {
            if (form.closing()) {
                ++yieldsAfterClose_;
            } else if (!now || now()) {
                form.close();
            }
        };
    }

    int yieldsAfterClose_ = 0;
};

struct ClosingCase {
    const char* name;
    // Prepares the window and starts the command.
    std::function<void(Form1&)> run;
    // What must still hold once the command has ended.
    std::function<void(Form1&)> check;
    // When the window closes: at the first yield where this holds; none: the first yield.
    std::function<bool()> closeWhen = nullptr;
};

TEST_F(WindowClosingTest, ACommandEndsAtOnceWithoutAReport) {
    // Recorded at the first start, so "Load Sample/Example Files" has a list to read.
    WriteAppFile("Samples/sample.eml", "To: sample@example.com\n");
    const QString mail = WriteDataFile("Box/a.eml", "one@example.com two@example.org");
    WriteDataFile("Box/sub/b.eml", "three@example.net");
    const auto withResults = [](Form1& form) {
        form.resultList()->AppendRow(QStringLiteral("ann@example.org"), true);
        form.resultList()->AppendRow(QStringLiteral("bob@example.com"), true);
    };
    // A save closed while it writes its rows (its file is open by then) leaves
    // nothing behind.
    const auto save = [&](const char* name, Control button) {
        return ClosingCase{name,
                           [&, button](Form1& form) {
                               withResults(form);
                               dialogs_->saveAnswers.push_back(Data("Box/out.txt").toStdString());
                               Click(button);
                           },
                           [&](Form1&) {
                               EXPECT_EQ(QDir(Data("Box")).entryList(QDir::Files | QDir::Hidden),
                                         QStringList{"a.eml"});
                           },
                           [&] { return form_->progressDisplay()->value() >= 20; }};
    };

    const std::vector<ClosingCase> cases = {
        {"Start Extracting",
         [&](Form1& form) {
             form.fileList()->AppendRow(mail);
             Click(Control::kStartExtracting);
         },
         [&](Form1& form) { EXPECT_EQ(form.resultList()->RowCount(), 0); }},
        {"Add All EML File(s) In Folder",
         [&](Form1&) {
             dialogs_->browseAnswers.push_back(Data("Box").toStdString());
             Click(Control::kAddFolder);
         },
         [&](Form1& form) { EXPECT_EQ(form.fileList()->RowCount(), 0); }},
        save("Save Results As Text File", Control::kSaveAsText),
        save("Save Results With Comma", Control::kSaveWithComma),
        {"Copy Results To Clipboard",
         [&](Form1& form) {
             withResults(form);
             Click(Control::kCopyResults);
         },
         [&](Form1&) {}},
        {"Load Sample/Example Files", [&](Form1&) { Click(Control::kLoadSamples); },
         [&](Form1& form) {
             EXPECT_EQ(form.fileList()->RowCount(), 0);
             EXPECT_TRUE(dialogs_->openedFolders.empty());
         }},
        {"a dropped folder",
         [&](Form1& form) { form.AddDroppedPaths({QFile::encodeName(Data("Box"))}); },
         [&](Form1& form) { EXPECT_EQ(form.fileList()->RowCount(), 0); }},
    };
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_ = std::make_shared<RecordingDialogs>();
        onYield_ = nullptr;
        Form1& form = MakeForm();
        yieldsAfterClose_ = 0;
        CloseAtYield(form, c.closeWhen);
        c.run(form);
        EXPECT_TRUE(form.closing()) << "the command never yielded";
        EXPECT_EQ(yieldsAfterClose_, 0) << "the command went on after the close";
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{});
        c.check(form);
    }
}

}  // namespace
}  // namespace corvina::testing
