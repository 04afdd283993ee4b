// The results commands through the real window: save as spaced text, save
// with commas, copy to the clipboard, clear; the result rows' check boxes.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "app/qt_dialogs.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

// The fixed start of the location the spaced save names in its error message; the failure test
// expects a line reference after it.
const std::string kSpacedPath = "in Quillon2021/08/31.SaveList.SaveListviewProperlySpaced ";
// The exact message after a copy; it is shown even when nothing was copied.
const std::string kCopied =
    "Results have been copied to the clipboard.\r\rClick a text area where you normally type "
    "and press Ctrl+V to paste the clipboard.";

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so it never matches an expected empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ResultsOutputTest : public Form1Test {
  protected:
    Form1& MakeFormWithResults(const QStringList& addresses) {
        Form1& form = MakeForm();
        // Rows are appended ticked.
        for (const QString& address : addresses) form.resultList()->AppendRow(address, true);
        // Both signals append to progress_ in the order they fire, so numbers and captions
        // interleave as the form assigns them.
        QObject::connect(form.progressDisplay(), &ProgressDisplay::valueAssigned,
                         [this](int value) { progress_ << QString::number(value); });
        QObject::connect(form.progressDisplay(), &ProgressDisplay::captionAssigned,
                         [this](const QString& caption) { progress_ << caption; });
        return form;
    }
    // Scripts the save dialog to return this path.
    std::string Choose(const QString& name) {
        const std::string path = dataFolder_.filePath(name).toStdString();
        // Each call queues one answer behind any earlier ones, so a test must call Choose once for
        // each save dialog it expects.
        dialogs_->saveAnswers.push_back(path);
        return path;
    }
    QString DataPath(const QString& name) const { return dataFolder_.filePath(name); }

    // The recorded sequence of progress values, as strings, and progress captions.
    QStringList progress_;
};

TEST_F(ResultsOutputTest, ExtractedRowsShowACheckBoxAndArriveChecked) {
    const QString mail = WriteDataFile("a.eml", "ann@example.org bob@example.org");
    Form1& form = MakeForm();
    form.fileList()->AppendRow(mail);
    Click(Control::kStartExtracting);
    ListControl& results = *form.resultList();
    ASSERT_EQ(results.RowCount(), 2);
    QCoreApplication::processEvents();  // the view learns of appended rows in batches
    for (int row = 1; row <= 2; ++row) {
        const QModelIndex cell = results.model()->index(row - 1, 0);
        EXPECT_TRUE(results.Checked(row));
        EXPECT_TRUE(cell.flags() & Qt::ItemIsUserCheckable);
        EXPECT_EQ(cell.data(Qt::CheckStateRole), Qt::Checked);
    }
    // The file list keeps plain rows.
    const QModelIndex file = form.fileList()->model()->index(0, 0);
    EXPECT_FALSE(file.flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(file.data(Qt::CheckStateRole).isValid());

    // Space on the current row and a click on a check box untick them.
    results.setFocus();
    results.SelectRow(1);
    // Space toggles the current row, row 1.
    QTest::keyClick(&results, Qt::Key_Space);
    EXPECT_FALSE(results.Checked(1));
    // The check box's rectangle is worked out from the style for row 2's cell, so the click lands
    // on the box rather than on the text.
    QStyleOptionViewItem option;
    option.initFrom(&results);
    option.rect = results.visualRect(results.model()->index(1, 0));
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        results.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &results);
    QTest::mouseClick(results.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_FALSE(results.Checked(2));
}

TEST_F(ResultsOutputTest, SpacedSaveWritesCheckedRowsWithProgressAndBusyPointer) {
    Form1& form = MakeFormWithResults({"a@b.c", "abcd@efg.com", "zed@x.io", "q@r.st"});
    form.resultList()->SetChecked(3, false);
    const std::string path = Choose("results");
    bool busy = true;
    // busy stays true only if the form reports busy at every yield during the save.
    onYield_ = [&] { busy = busy && form.IsBusy(); };
    Click(Control::kSaveAsText);

    EXPECT_EQ(ReadBytes(QString::fromStdString(path)),
              "Results     \t\r\na@b.c       \t\r\nabcd@efg.com\t\r\nq@r.st      \t\r\n");
    ASSERT_EQ(dialogs_->saveRequests.size(), 1u);
    const SaveFileRequest& dialog = dialogs_->saveRequests[0];
    EXPECT_EQ(dialog.title, "Save");
    EXPECT_EQ(dialog.fileName, "");
    ASSERT_EQ(dialog.filters.size(), 2u);
    EXPECT_EQ(dialog.filters[0].description, "Text Files (*.txt)");
    EXPECT_EQ(dialog.filters[0].pattern, "*.txt");
    EXPECT_EQ(dialog.filters[1].description, "All Files (*.*)");
    EXPECT_EQ(dialog.filters[1].pattern, "*.*");
    EXPECT_EQ(dialog.defaultExtension, "");
    EXPECT_FALSE(dialog.confirmOverwrite);
    EXPECT_TRUE(dialogs_->shown.empty());  // a new file: no question, no message
    EXPECT_TRUE(busy);
    // The pointer is back to 0 after the save.
    EXPECT_EQ(form.MousePointer(), 0);
    // The sequence ends at 100 with "Done.", then the display is reset to 0 and its "Progress Bar"
    // caption.
    EXPECT_EQ(progress_, (QStringList{"1", "Writing file: results", "10", "Writing file: results",
                                      "20", "Writing file: results", "25", "50", "100", "100",
                                      "Done.", "0", "Progress Bar"}));
}

TEST_F(ResultsOutputTest, CommaSaveWritesTheTickedRows) {
    Form1& form = MakeFormWithResults({"A", "B", "C", "D"});
    const std::string all = Choose("all.csv");
    Click(Control::kSaveWithComma);
    // Four ticked rows: the first three end with a comma, the last does not.
    EXPECT_EQ(ReadBytes(QString::fromStdString(all)), "A,\r\nB,\r\nC,\r\nD\r\n");
    EXPECT_EQ(dialogs_->saveRequests.at(0).title, "Save");

    // The last row unticked: the last ticked one ends without a comma.
    progress_.clear();
    form.resultList()->SetChecked(2, false);
    form.resultList()->SetChecked(4, false);
    const std::string some = Choose("some.csv");
    Click(Control::kSaveWithComma);
    EXPECT_EQ(ReadBytes(QString::fromStdString(some)), "A,\r\nC\r\n");
    // Progress moves 25 per row over all 4 rows, unticked ones included, although only 2 are
    // written.
    EXPECT_EQ(progress_, (QStringList{"1", "Writing file: some.csv", "25", "50", "75", "100", "100",
                                      "Done.", "0", "Progress Bar"}));
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"A", "B", "C", "D"}));
}

TEST_F(ResultsOutputTest, TwoThousandRowsShowAtMost100) {
    QStringList many;
    for (int i = 1; i <= 2000; ++i) many << QStringLiteral("u%1@x.io").arg(i);
    MakeFormWithResults(many);
    Choose("many.txt");
    Click(Control::kSaveWithComma);
    EXPECT_TRUE(dialogs_->shown.empty());  // 100.05 is no invalid value
    // The caption carries a row count; this test checks it at row 1000 and at row 2000.
    EXPECT_TRUE(progress_.contains("Writing file: many.txt (1000)"));
    // Row 2000 gives 100.05, shown as 100.
    EXPECT_EQ(
        progress_.mid(progress_.size() - 6),
        (QStringList{"100", "Writing file: many.txt (2000)", "100", "Done.", "0", "Progress Bar"}));
}

TEST_F(ResultsOutputTest, OverwriteAsksOnceAndOnlyYesReplaces) {
    Form1& form = MakeFormWithResults({"ann@x.org"});
    // Two refusals, one through each save button, then one Yes through the comma save.
    for (auto [answer, saveButton] : {std::pair{MessageAnswer::kNo, Control::kSaveAsText},
                                      std::pair{MessageAnswer::kNo, Control::kSaveWithComma},
                                      std::pair{MessageAnswer::kYes, Control::kSaveWithComma}}) {
        dialogs_->shown.clear();
        // The file is rewritten with "old" on each pass, so each answer is judged against the same
        // content.
        const QString existing = WriteDataFile("old.txt", "old");
        const std::string path = Choose("old.txt");
        dialogs_->answers.push_back(answer);
        Click(saveButton);
        ASSERT_EQ(dialogs_->shown.size(), 1u);
        const MessageBoxRequest& question = dialogs_->shown[0];
        EXPECT_EQ(question.text, "Are you sure you wish to overwrite " + path + " ?");
        EXPECT_EQ(question.caption, "Corvina");
        EXPECT_EQ(question.buttons, MessageButtons::kYesNo);
        EXPECT_EQ(question.icon, MessageIcon::kNone);
        // Yes replaces the file with the single row, which has no trailing comma because it is the
        // last row.
        EXPECT_EQ(ReadBytes(existing), answer == MessageAnswer::kYes ? "ann@x.org\r\n" : "old");
        // The dialog itself does not confirm overwrites (confirmOverwrite is false), so the form's
        // one question is the only one asked.
        EXPECT_EQ(dialogs_->saveRequests.size(), 1u);  // the dialog is not shown again
        dialogs_->saveRequests.clear();
    }
    EXPECT_EQ(form.MousePointer(), 0);
}

TEST_F(ResultsOutputTest, CancelLeavesNoTrace) {
    Form1& form = MakeFormWithResults({"ann@x.org"});
    for (Control button : {Control::kSaveAsText, Control::kSaveWithComma}) {
        // An empty answer stands for a cancelled dialog.
        dialogs_->saveAnswers.push_back("");
        Click(button);
    }
    EXPECT_EQ(dialogs_->saveRequests.size(), 2u);
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_TRUE(progress_.isEmpty());
    // No file is created by either cancel.
    EXPECT_TRUE(QDir(dataFolder_.path()).isEmpty());
    EXPECT_EQ(form.MousePointer(), 0);
}

TEST_F(ResultsOutputTest, AFileThatCannotBeCreatedIsReportedOnceAndEndsIdle) {
    Form1& form = MakeFormWithResults({"ann@x.org", "bob@x.org"});
    // The folder does not exist, so the file cannot be created.
    dialogs_->saveAnswers.push_back(DataPath("no/such/folder/r.txt").toStdString());
    Click(Control::kSaveAsText);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].caption, "Application Error");
    EXPECT_NE(dialogs_->shown[0].text.find(kSpacedPath + "at line 156\r\r"), std::string::npos)
        << dialogs_->shown[0].text;
    EXPECT_FALSE(progress_.contains("Done."));
    // Even on failure the display is reset to 0 and its "Progress Bar" caption.
    EXPECT_EQ(progress_.mid(progress_.size() - 2), (QStringList{"0", "Progress Bar"}));
    EXPECT_EQ(form.progressDisplay()->value(), 0);
    EXPECT_EQ(form.MousePointer(), 0);
    // The failed save leaves nothing behind in the data folder.
    EXPECT_TRUE(QDir(dataFolder_.path()).isEmpty());
}

TEST_F(ResultsOutputTest, ClosingTheWindowDuringASaveKeepsTheOldFile) {
    Form1& form = MakeFormWithResults({"ann@x.org", "bob@x.org"});
    const QString existing = WriteDataFile("keep.txt", "old");
    Choose("keep.txt");
    dialogs_->answers.push_back(MessageAnswer::kYes);
    onYield_ = [&] {
        // The window is closed at the first yield after progress has reached 20.
        if (progress_.contains("20")) form.close();
    };
    Click(Control::kSaveAsText);
    EXPECT_EQ(ReadBytes(existing), "old");
    // Only the original file remains in the folder.
    EXPECT_EQ(QDir(dataFolder_.path()).entryList(QDir::Files), QStringList{"keep.txt"});
}

TEST_F(ResultsOutputTest, ClearingDuringASaveEndsItQuietly) {
    Form1& form = MakeFormWithResults({"ann@x.org", "bob@x.org", "cy@x.org", "dee@x.org"});
    const std::string path = Choose("r.txt");
    onYield_ = [&] {
        // The row count check makes the clear happen once, at the first yield after progress has
        // reached 50.
        if (progress_.contains("50") && form.resultList()->RowCount() > 0)
            Click(Control::kClearResults);
    };
    Click(Control::kSaveAsText);
    EXPECT_TRUE(dialogs_->shown.empty());
    // Only the first two rows were written before the clear. The width of 9 is the length of the
    // longest address.
    EXPECT_EQ(ReadBytes(QString::fromStdString(path)),
              "Results  \t\r\nann@x.org\t\r\nbob@x.org\t\r\n");
    EXPECT_EQ(form.MousePointer(), 0);
    EXPECT_EQ(form.progressDisplay()->Caption(), "Progress Bar");
}

TEST_F(ResultsOutputTest, CopyPutsCheckedRowsOnTheClipboardAndSaysSo) {
    Form1& form = MakeFormWithResults({"ann@x.org", "bob@example.com", "cy@x.io", "left@out.org"});
    // Row 4 is left off the clipboard.
    form.resultList()->SetChecked(4, false);
    Click(Control::kCopyResults);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ann@x.org\r\nbob@example.com\r\ncy@x.io\r\n");
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].text, kCopied);
    EXPECT_EQ(dialogs_->shown[0].caption, "Corvina");
    EXPECT_EQ(dialogs_->shown[0].buttons, MessageButtons::kOk);
    EXPECT_EQ(dialogs_->shown[0].icon, MessageIcon::kNone);
    EXPECT_GE(yields_, 4 + 4 + 3);  // a cell each while measuring; a row, and each copied cell
    EXPECT_EQ(form.resultList()->RowCount(), 4);
}

TEST_F(ResultsOutputTest, CopyOfAnEmptyListKeepsTheClipboardAndStillSaysSo) {
    MakeFormWithResults({});
    QGuiApplication::clipboard()->setText("kept");
    Click(Control::kCopyResults);
    // An empty list leaves the clipboard's earlier text in place.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{kCopied});
}

TEST_F(ResultsOutputTest, ClearEmptiesOnlyTheResults) {
    Form1& form = MakeFormWithResults({"ann@x.org", "bob@x.org"});
    form.fileList()->AppendRow("/tmp/a.eml");
    form.progressDisplay()->SetValue(40);
    form.progressDisplay()->SetCaption("Processing: a.eml");
    Click(Control::kClearResults);
    EXPECT_EQ(form.resultList()->RowCount(), 0);
    // The header survives the clear.
    EXPECT_EQ(form.resultList()->Header(1), "Results");
    EXPECT_EQ(form.fileList()->RowCount(), 1);
    // Clearing leaves the progress display as it was.
    EXPECT_EQ(form.progressDisplay()->value(), 40);
    EXPECT_EQ(form.progressDisplay()->Caption(), "Processing: a.eml");
    Click(Control::kClearResults);  // an empty list: nothing, no message
    EXPECT_TRUE(dialogs_->shown.empty());
    // Saving now writes the header alone, or nothing.
    const std::string spaced = Choose("s.txt");
    Click(Control::kSaveAsText);
    const std::string comma = Choose("c.txt");
    Click(Control::kSaveWithComma);
    // With no rows, the spaced save writes just the padded header, and the comma save writes an
    // empty file.
    EXPECT_EQ(ReadBytes(QString::fromStdString(spaced)), "Results\t\r\n");
    EXPECT_EQ(ReadBytes(QString::fromStdString(comma)), "");
}

TEST_F(ResultsOutputTest, ClearDuringARunLetsItAppendToTheEmptiedList) {
    const QString a = WriteDataFile("a.eml", "one@x.org two@x.org");
    const QString b = WriteDataFile("b.eml", "three@x.org one@x.org four@x.org");
    Form1& form = MakeForm();
    form.fileList()->AppendRow(a);
    form.fileList()->AppendRow(b);
    bool cleared = false;
    onYield_ = [&] {
        // The clear happens once, right after a's two addresses have been added.
        if (!cleared && form.resultList()->RowCount() == 2) {
            cleared = true;
            Click(Control::kClearResults);
        }
    };
    Click(Control::kStartExtracting);
    EXPECT_TRUE(cleared);
    // The run's seen set is untouched by the clear: "one" is not found again.
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"three@x.org", "four@x.org"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
    // A new run finds them all anew.
    Click(Control::kClearResults);
    Click(Control::kStartExtracting);
    // After another clear, a new run finds all four addresses again, in the order they first
    // appear.
    EXPECT_EQ(Rows(*form.resultList()),
              (QStringList{"one@x.org", "two@x.org", "three@x.org", "four@x.org"}));
}

TEST(QtSaveDialog, ListsTheFileTypesAsQtNameFilters) {
    struct Case {
        FileFilter filter;
        const char* shown;
    };
    const Case cases[] = {
        {{"Text Files (*.txt)", "*.txt"}, "Text Files (*.txt)"},
        {{"Mail", "*.eml"}, "Mail (*.eml)"},
        // "*.*" would hide every name without a dot here.
        {{"All Files (*.*)", "*.*"}, "All Files (*)"},
    };
    // Each filter becomes its description with the pattern in brackets. A description that already
    // ends in brackets is kept as it is, except that "*.*" is shown as "*".
    for (const Case& c : cases) EXPECT_EQ(NameFilterOf(c.filter), c.shown) << c.filter.description;
}

}  // namespace
}  // namespace corvina::testing
