// The extraction run through the real window: "Start Extracting" over fixture files.
#include <sys/stat.h>

#include <QTimer>
#include <algorithm>
#include <iterator>
#include <vector>

#include "form1_fixture.h"

namespace corvina::testing {
namespace {

// Fixture for runs started through "Start Extracting". It adds a recorder of every value and
// caption handed to the progress display, so a test can compare the whole sequence and not just
// the state the run leaves behind.
class ExtractionRunTest : public Form1Test {
  protected:
    // Records every progress value and caption as it is set.
    void RecordProgress(Form1& form) {
        // Nothing here clears values_ or captions_, so a test that makes several forms on one
        // fixture empties them before each run, as RunWith does.
        QObject::connect(form.progressDisplay(), &ProgressDisplay::valueAssigned,
                         [this](int value) { values_.push_back(value); });
        QObject::connect(form.progressDisplay(), &ProgressDisplay::captionAssigned,
                         [this](const QString& caption) { captions_ << caption; });
    }

    // Filled in signal order; a finished run ends with the reset entries 0 and "Progress Bar".
    std::vector<int> values_;
    QStringList captions_;
};

// With no rows the run stops before progress or pointer are touched: one "No files added." box
// with no icon, and no run left open.
TEST_F(ExtractionRunTest, EmptyListSaysNoFilesAdded) {
    Form1& form = MakeForm();
    RecordProgress(form);
    Click(Control::kStartExtracting);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown[0].text, "No files added.");
    EXPECT_EQ(dialogs_->shown[0].caption, "Corvina");
    EXPECT_EQ(dialogs_->shown[0].buttons, MessageButtons::kOk);
    EXPECT_EQ(dialogs_->shown[0].icon, MessageIcon::kNone);
    EXPECT_TRUE(values_.empty());
    EXPECT_TRUE(captions_.isEmpty());
    EXPECT_EQ(form.MousePointer(), 0);
    EXPECT_EQ(form.resultList()->RowCount(), 0);
    EXPECT_FALSE(form.runInProgress());
}

TEST_F(ExtractionRunTest, RunAppendsNewAddressesInOrderWithProgressAndDone) {
    const QString a =
        WriteDataFile("in/a.eml", "From: Alice <Alice@Example.com>\r\nTo: bob@example.org.\r\n");
    const QString b = WriteDataFile("b.eml", "cc: alice@example.COM, carol@mail.example.net\r\n");
    const QString c = WriteDataFile("c.eml", "BOB@example.org dave@example.com..\r\n");
    Form1& form = MakeForm();
    RecordProgress(form);
    for (const QString& path : {a, b, c}) form.fileList()->AppendRow(path);
    bool busyDuringRun = true;
    // ANDed at every yield, so a single yield with the form not busy or not in a run turns it
    // false.
    onYield_ = [&] { busyDuringRun = busyDuringRun && form.IsBusy() && form.runInProgress(); };
    // The hook runs inside the message call, before it returns, so it sees the form at the moment
    // "Done" is up.
    dialogs_->onShow = [&](const MessageBoxRequest&) {
        // While "Done" is up: pointer and progress are reset, the run is still on.
        EXPECT_EQ(form.MousePointer(), 0);
        EXPECT_EQ(form.progressDisplay()->value(), 0);
        EXPECT_EQ(form.progressDisplay()->Caption(), "Progress Bar");
        EXPECT_TRUE(form.runInProgress());
    };
    Click(Control::kStartExtracting);

    EXPECT_EQ(Rows(*form.resultList()),
              (QStringList{"Alice@Example.com", "bob@example.org", "carol@mail.example.net"}));
    // Each file sets its index over the count times 100, cut to an integer: 1/3 gives 33, 2/3
    // gives 66.67 shown as 66, 3/3 gives 100; then 0 for the reset.
    EXPECT_EQ(values_, (std::vector<int>{33, 66, 100, 0}));
    EXPECT_EQ(captions_, (QStringList{"Processing: a.eml", "Processing: b.eml", "Processing: c.eml",
                                      "Progress Bar"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
    EXPECT_EQ(dialogs_->shown[0].caption, "Corvina");
    EXPECT_EQ(dialogs_->shown[0].icon, MessageIcon::kNone);
    EXPECT_TRUE(busyDuringRun);
    // Greater-or-equal leaves room for extra yields; three small files are one chunk each, so the
    // floor is 6 + 3 + 3 = 12.
    EXPECT_GE(yields_, 3 * 2 + 3 + 3);  // two per file, one per chunk, one per row
    EXPECT_FALSE(form.runInProgress());
    EXPECT_EQ(form.MousePointer(), 0);
    // Rows of the list control count from 1, so the loop runs up to RowCount inclusive.
    for (int row = 1; row <= form.resultList()->RowCount(); ++row)
        EXPECT_TRUE(form.resultList()->Checked(row));

    // A second run has a fresh seen-address set: the rows come again.
    Click(Control::kStartExtracting);
    EXPECT_EQ(form.resultList()->RowCount(), 6);
    EXPECT_EQ(form.resultList()->Text(4), "Alice@Example.com");
}

// What a person sees of the progress: the bar as painted, not its value.
TEST_F(ExtractionRunTest, TheBarIsPaintedWithEachFilesValueDuringTheRun) {
    // Records the bar's value at every paint event; returning false lets the paint go ahead
    // unchanged.
    class PaintedValues : public QObject {
      public:
        explicit PaintedValues(ProgressDisplay& bar) : bar_(bar) { bar.installEventFilter(this); }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) values.push_back(bar_.value());
            return false;
        }
        std::vector<int> values;

      private:
        ProgressDisplay& bar_;
    };
    QStringList paths;
    for (const char* name : {"a.eml", "b.eml", "c.eml", "d.eml"})
        paths << WriteDataFile(name, "x@example.com\r\n");
    Form1& form = MakeForm();
    for (const QString& path : paths) form.fileList()->AppendRow(path);
    PaintedValues painted(*form.progressDisplay());
    Click(Control::kStartExtracting);

    // Each file's value is on the screen before the next file's replaces it.
    std::vector<int> distinct;
    // unique_copy folds repeated paints of one value, so the check is on order: 4 files step by
    // 25.
    std::unique_copy(painted.values.begin(), painted.values.end(), std::back_inserter(distinct));
    EXPECT_EQ(distinct, (std::vector<int>{25, 50, 75, 100}));
    // Back at 0 once "Done" has gone: painted when the loop runs again.
    QCoreApplication::processEvents();
    EXPECT_EQ(painted.values.back(), 0);
    // The bar is left with updates enabled, so later values still reach the screen.
    EXPECT_TRUE(form.progressDisplay()->updatesEnabled());
}

// Clicks injected on the first three yields re-enter the handler while the run is on; the rows and
// the single "Done" show they start no second run.
TEST_F(ExtractionRunTest, SecondClickDuringARunIsIgnored) {
    const QString a = WriteDataFile("a.eml", "one@example.com");
    const QString b = WriteDataFile("b.eml", "two@example.com");
    Form1& form = MakeForm();
    form.fileList()->AppendRow(a);
    form.fileList()->AppendRow(b);
    int injected = 0;
    onYield_ = [&] {
        if (injected++ < 3)
            Click(Control::kStartExtracting);  // clicks that arrive while the run yields
    };
    Click(Control::kStartExtracting);
    // injected counts every yield, not only those that clicked, so it must equal the fixture's own
    // yield count.
    EXPECT_EQ(injected, yields_);
    EXPECT_GE(injected, 3);
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"one@example.com", "two@example.com"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
}

TEST_F(ExtractionRunTest, MissingFileIsReportedAtLine126AndTheOthersAreRead) {
    const QString a = WriteDataFile("a.eml", "first@example.com");
    const QString b = WriteDataFile("b.eml", "second@example.com first@example.com");
    Form1& form = MakeForm();
    RecordProgress(form);
    form.fileList()->AppendRow(a);
    form.fileList()->AppendRow(dataFolder_.filePath("gone.eml"));
    form.fileList()->AppendRow(b);
    Click(Control::kStartExtracting);
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"first@example.com", "second@example.com"}));
    ASSERT_EQ(dialogs_->shown.size(), 2u);
    const MessageBoxRequest& report = dialogs_->shown[0];
    EXPECT_EQ(report.caption, "Application Error");
    EXPECT_EQ(report.icon, MessageIcon::kExclamation);
    EXPECT_NE(report.text.find("gone.eml"), std::string::npos) << report.text;
    // Matched as a fragment, so text before it, such as the file's path, may vary.
    EXPECT_NE(report.text.find("\r\nin Quillon2021/08/31.Form1.PushButton2_Click at line 126\r\r"
                               "Please email screenshot of this message to "),
              std::string::npos)
        << report.text;
    EXPECT_EQ(dialogs_->shown[1].text, "Done");
    EXPECT_EQ(values_, (std::vector<int>{33, 66, 100, 0}));
    EXPECT_FALSE(form.runInProgress());
}

// A folder and a FIFO listed as files each give one report before "Done". No process writes to the
// pipe, so the test only finishes if the run does not wait for a writer.
TEST_F(ExtractionRunTest, FolderAndFifoAreReportedOnceEach) {
    const QString a = WriteDataFile("a.eml", "first@example.com");
    const QString fifo = dataFolder_.filePath("pipe.eml");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    Form1& form = MakeForm();
    form.fileList()->AppendRow(dataFolder_.path());
    form.fileList()->AppendRow(fifo);
    form.fileList()->AppendRow(a);
    Click(Control::kStartExtracting);
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"first@example.com"}));
    ASSERT_EQ(dialogs_->shown.size(), 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(dialogs_->shown[i].text.find("at line 126\r\r"), std::string::npos);
    EXPECT_EQ(dialogs_->shown[2].text, "Done");
}

TEST_F(ExtractionRunTest, EmptyFileAndChunkBoundaries) {
    QByteArray big(32767 - 8, ' ');
    big += "straddle@example.com and tail@example.net";  // crosses byte 32767
    const QString empty = WriteDataFile("empty.eml", "");
    const QString large = WriteDataFile("large.eml", big);
    Form1& form = MakeForm();
    form.fileList()->AppendRow(empty);
    form.fileList()->AppendRow(large);
    int yieldsBefore = 0;
    onYield_ = [&] { ++yieldsBefore; };
    Click(Control::kStartExtracting);
    // The engine carries the piece cut by the chunk boundary into the next chunk.
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"straddle@example.com", "tail@example.net"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
    // empty: 2 yields; large: 2 + 2 chunks + 2 rows.
    EXPECT_EQ(yieldsBefore, 2 + 2 + 2 + 2);
}

TEST_F(ExtractionRunTest, AFileCutShortDuringTheRunKeepsItsLastAddress) {
    // The first chunk ends with an address and no delimiter after it; once the
    // file is cut back to that chunk, only the end of the file closes the piece.
    const QByteArray head = "early@example.com ";
    const QByteArray last = "last@example.org";
    QByteArray kept = head + QByteArray(32767 - head.size() - last.size(), ' ') + last;
    const QString path = WriteDataFile("shrinking.eml", kept + " gone@example.net");
    // Files read ahead on other threads may be read before the run comes to them.
    extractionThreads_ = 1;
    Form1& form = MakeForm();
    form.fileList()->AppendRow(path);
    onYield_ = [&] {
        // The third yield of the run is the one before the first read, after the open.
        if (yields_ == 3) {
            ASSERT_TRUE(QFile::resize(path, kept.size()));
        }
    };
    Click(Control::kStartExtracting);
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"early@example.com", "last@example.org"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
}

// Each value is the file's share of the count in double, times 100, cut to an integer: 29/100*100
// comes to 28.999999999999996 and shows 28, 57 and 58 show 56 and 57, while 30/100*100 comes to
// 30.000000000000004 and shows 30.
TEST_F(ExtractionRunTest, HundredFilesShowTheDoublePrecisionValues) {
    const QString a = WriteDataFile("a.eml", "");
    Form1& form = MakeForm();
    RecordProgress(form);
    for (int i = 0; i < 100; ++i) form.fileList()->AppendRow(a);
    Click(Control::kStartExtracting);
    // One value per file for 100 files, plus the final reset to 0.
    ASSERT_EQ(values_.size(), 101u);
    EXPECT_EQ(values_[28], 28);  // file 29 of 100
    EXPECT_EQ(values_[56], 56);  // file 57
    EXPECT_EQ(values_[57], 57);  // file 58
    EXPECT_EQ(values_[29], 30);
    EXPECT_EQ(values_[99], 100);
    EXPECT_EQ(values_[100], 0);
}

// All rows go at the first yield, during the first file; its address is still listed, the other
// four rows are not read and give no report.
TEST_F(ExtractionRunTest, RowsRemovedDuringTheRunAreSkipped) {
    const QString a = WriteDataFile("a.eml", "first@example.com");
    Form1& form = MakeForm();
    for (int i = 0; i < 5; ++i) form.fileList()->AppendRow(a);
    bool removed = false;
    onYield_ = [&] {
        if (!removed) {
            removed = true;
            form.fileList()->RemoveAllRows();
        }
    };
    Click(Control::kStartExtracting);
    EXPECT_EQ(Rows(*form.resultList()), (QStringList{"first@example.com"}));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
    EXPECT_FALSE(form.runInProgress());
}

// Closing at the third yield, before the first file's address is appended: the run stops with no
// further yield, no rows and no "Done".
TEST_F(ExtractionRunTest, ClosingDuringTheRunStopsItAtOnce) {
    const QString a = WriteDataFile("a.eml", "first@example.com");
    const QString b = WriteDataFile("b.eml", "second@example.com");
    Form1& form = MakeForm();
    form.fileList()->AppendRow(a);
    form.fileList()->AppendRow(b);
    int yieldsAfterClose = 0;
    onYield_ = [&] {
        if (form.closing()) ++yieldsAfterClose;
        if (yields_ == 3) form.close();
    };
    Click(Control::kStartExtracting);
    EXPECT_TRUE(form.closing());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(yieldsAfterClose, 0);
    EXPECT_TRUE(dialogs_->shown.empty());  // no "Done"
    EXPECT_EQ(Rows(*form.resultList()), QStringList{});
}

// Here the click runs inside the real event loop, so closing must let exec return 0. The watchdog
// exits with 2 after ten seconds, turning a run that keeps the loop alive into a failure rather
// than a hang.
TEST_F(ExtractionRunTest, ClosingDuringTheRunEndsTheEventLoop) {
    const QString a = WriteDataFile("a.eml", "first@example.com");
    Form1& form = MakeForm();
    for (int i = 0; i < 1000; ++i) form.fileList()->AppendRow(a);
    onYield_ = [&] {
        if (yields_ == 5) form.close();
    };
    // A zero-delay shot defers the click until exec is running.
    QTimer::singleShot(0, &form, [&] { form.PushButton2_Click(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(2);
    });
    watchdog.start(10000);
    const int status = QCoreApplication::exec();
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(form.closing());
    EXPECT_TRUE(dialogs_->shown.empty());
}

// What a run shows a person, reading the lists through their models: the
// result rows with their tooltips, every progress value and caption, and
// every message and report, in order.
struct ShownRun {
    // The defaulted comparison checks every member in turn; the tests compare members one by one
    // for clearer failure output.
    QStringList rows;
    QStringList toolTips;
    std::vector<int> values;
    QStringList captions;
    std::vector<std::string> messages;
    bool operator==(const ShownRun&) const = default;
};

class ReadAheadTest : public ExtractionRunTest {
  protected:
    // Each call makes a fresh form with the given thread count, runs it once and gathers
    // everything it showed.
    ShownRun RunWith(unsigned threads, const QStringList& files) {
        extractionThreads_ = threads;
        // New dialogs, so messages of a previous run do not carry over.
        dialogs_ = std::make_shared<RecordingDialogs>();
        values_.clear();
        captions_.clear();
        Form1& form = MakeForm();
        RecordProgress(form);
        for (const QString& file : files) form.fileList()->AppendRow(file);
        Click(Control::kStartExtracting);
        EXPECT_FALSE(form.runInProgress());
        ShownRun shown{Rows(*form.resultList()), {}, values_, captions_, ShownTexts()};
        // The model counts rows from 0, unlike the list control's own accessors; tooltips come
        // from column 0.
        const QAbstractItemModel& model = *form.resultList()->model();
        for (int row = 0; row < model.rowCount(); ++row)
            shown.toolTips << model.data(model.index(row, 0), Qt::ToolTipRole).toString();
        return shown;
    }
};

// The one-thread run is the reference; runs with 2 and 8 threads must match it in rows, tooltips,
// progress, captions and messages.
TEST_F(ReadAheadTest, ShowsWhatReadingOneFileAfterTheOtherShows) {
    // A file of several units, an address cut by each unit boundary, messages
    // whose header lines lie on both sides of one.
    QByteArray large;
    // Stops once the file reaches 2621440 bytes. The modulo numbers repeat addresses across the
    // file, and the growing run of x's shifts where addresses fall against chunk ends.
    for (int i = 0; large.size() < 5 * 1024 * 1024 / 2; ++i) {
        large += "From someone" + QByteArray::number(i % 300) + "@example.com Mon Jan 1\r\n";
        large += "Message-ID: <" + QByteArray::number(i % 40) + "@id.example.com>\r\nTo: r" +
                 QByteArray::number(i % 97) + "@example.org\r\n\r\nbody b" +
                 QByteArray::number(i % 400) + "@example.net " +
                 QByteArray(static_cast<int>(i % 500), 'x') + "\r\n";
    }
    const QString fifo = dataFolder_.filePath("pipe.eml");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QStringList files = {
        WriteDataFile("a.eml", "To: First@Example.com\r\n\r\nfirst@example.com r5@EXAMPLE.org"),
        dataFolder_.filePath("gone.eml"),
        WriteDataFile("large.mbox", large),
        WriteDataFile("empty.eml", ""),
        fifo,
        dataFolder_.path(),
        WriteDataFile("b.eml", "second@example.com b399@example.net"),
        WriteDataFile("large.mbox.copy", large.right(100000)),
    };
    const ShownRun oneByOne = RunWith(1, files);
    // Reports for the missing file, the FIFO and the folder, then "Done", as in the tests above.
    ASSERT_EQ(oneByOne.messages.size(), 4u);  // three reports, then "Done"
    EXPECT_GT(oneByOne.rows.size(), 800);
    for (const unsigned threads : {2u, 8u}) {
        const ShownRun readAhead = RunWith(threads, files);
        EXPECT_EQ(readAhead.rows, oneByOne.rows) << threads << " threads";
        EXPECT_EQ(readAhead.toolTips, oneByOne.toolTips) << threads << " threads";
        EXPECT_EQ(readAhead.values, oneByOne.values) << threads << " threads";
        EXPECT_EQ(readAhead.captions, oneByOne.captions) << threads << " threads";
        EXPECT_EQ(readAhead.messages, oneByOne.messages) << threads << " threads";
    }
}

// Closing the window while files are read ahead ends the run at once, and its
// workers with it.
TEST_F(ReadAheadTest, ClosingStopsTheWorkers) {
    // An 8 MiB file listed 200 times with four threads, so reading ahead is under way when the
    // close comes at the fifth yield; the click must return with the form closing and no message
    // shown.
    QByteArray large;
    while (large.size() < 8 * 1024 * 1024) large += "word another@example.com more text\r\n";
    const QString path = WriteDataFile("large.txt", large);
    extractionThreads_ = 4;
    Form1& form = MakeForm();
    for (int i = 0; i < 200; ++i) form.fileList()->AppendRow(path);
    onYield_ = [&] {
        if (yields_ == 5) form.close();
    };
    Click(Control::kStartExtracting);
    EXPECT_TRUE(form.closing());
    EXPECT_TRUE(dialogs_->shown.empty());
}

}  // namespace
}  // namespace corvina::testing
