// The sample list recorded at first start and "Load Sample/Example Files".
#include "app/sample_files.h"

#include <QDirIterator>

#include "common/scramble.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

// Adds helpers on top of Form1Test for sample paths, for the scrambled record in the settings
// store, and for starting the window again over the same store.
class SampleFilesTest : public Form1Test {
  protected:
    // An empty folder means the fixture's application folder. For example, "a.eml" gives
    // "<app>/Samples/a.eml", and an empty name gives "<app>/Samples/" with its trailing slash,
    // which is what the opened-folder checks compare against.
    QString SamplePath(const QString& name, const QString& folder = QString()) const {
        return (folder.isEmpty() ? appFolder_.path() : folder) + "/Samples/" + name;
    }

    // Only the file names end up in the record and the list, so every sample gets the same
    // one-line body.
    void WriteSample(const QString& name) {
        WriteAppFile("Samples/" + name, "To: x@example.com\n");
    }

    // The sample list as recorded, unscrambled; "<missing>" without a record.
    static std::string RecordedList() {
        // The "<missing>" default tells an absent key apart from a stored empty record, which is
        // unscrambled like any other value.
        const QString stored = SettingsStore::Read("Snapshot", "<missing>");
        if (stored == "<missing>") return "<missing>";
        // SnapshotBytes turns the stored text back into raw bytes, and unscrambling them with
        // kSampleListKey gives the plain '|'-joined path list.
        return UnscrambleText(SnapshotBytes(stored), kSampleListKey);
    }

    // A later start of the program: the window built anew over the same store.
    Form1& Restart() {
        // The old window is destroyed before MakeForm builds a new one, so the second start can
        // only see what the first left in the settings store.
        form_.reset();
        return MakeForm();
    }

    // A start of the program from another application folder.
    Form1& StartIn(const QString& folder) {
        // The window is built by hand here because the new application folder has to go into Setup
        // before construction.
        form_.reset();
        Form1::Setup setup;
        setup.dialogs = dialogs_;
        setup.applicationFolder = folder;
        // The yield hook runs pending Qt events whenever the form hands back control during long
        // work.
        setup.yield = [] { QCoreApplication::processEvents(); };
        form_ = std::make_unique<Form1>(setup);
        form_->show();
        return *form_;
    }

    // Keeps the order given, e.g. {"A.eml", "b.eml"} gives
    // "<app>/Samples/A.eml|<app>/Samples/b.eml", the plain form RecordedList returns.
    std::string Expected(std::initializer_list<QString> names) const {
        QStringList paths;
        for (const QString& name : names) paths << SamplePath(name);
        return paths.join('|').toStdString();
    }
};

TEST_F(SampleFilesTest, FirstStartRecordsTheSampleFolderAndLaterStartsKeepThatRecord) {
    WriteSample("b.eml");
    WriteSample("A.eml");
    WriteAppFile("Samples/nested/c.eml", "c@example.com");  // folders are not looked into
    // A first start with samples present records them without showing any dialog.
    MakeForm();
    EXPECT_TRUE(dialogs_->shown.empty());
    // A.eml comes first although b.eml was written first, so the record is sorted rather than kept
    // in creation order.
    EXPECT_EQ(RecordedList(), Expected({"A.eml", "b.eml"}));
    const QString stored = SettingsStore::Read("Snapshot");
    // The stored text is exactly as long as the plain list: one character per byte.
    EXPECT_EQ(stored.size(), static_cast<qsizetype>(Expected({"A.eml", "b.eml"}).size()));
    EXPECT_NE(stored.toStdString(), Expected({"A.eml", "b.eml"}));  // not kept in plain sight

    // A file put into the folder later is neither recorded nor loaded.
    WriteSample("later.eml");
    // The restart must leave the record untouched even though later.eml now sits in the folder.
    Form1& form = Restart();
    EXPECT_EQ(SettingsStore::Read("Snapshot"), stored);
    Click(Control::kLoadSamples);
    // Loading goes by the record, not by the folder's current contents.
    EXPECT_EQ(Rows(*form.fileList()), QStringList({SamplePath("A.eml"), SamplePath("b.eml")}));
}

TEST_F(SampleFilesTest, AnEmptyRecordIsStoredAndRecordedAgainAtTheNextStart) {
    // With no Samples folder the record is written as an empty value, not left absent.
    MakeForm();  // no Samples folder
    EXPECT_EQ(RecordedList(), "");
    EXPECT_TRUE(dialogs_->shown.empty());

    WriteSample("first.eml");
    // An empty record counts as not yet recorded, so this start scans again and now finds
    // first.eml.
    Restart();
    EXPECT_EQ(RecordedList(), Expected({"first.eml"}));
}

TEST_F(SampleFilesTest, LoadingTwiceAddsTheSamplesOnceAndAsksBothTimes) {
    WriteSample("a.eml");
    WriteSample("b.eml");
    Form1& form = MakeForm();
    Click(Control::kLoadSamples);
    // The second click finds both paths already listed and adds nothing, yet it still asks the
    // question.
    Click(Control::kLoadSamples);
    EXPECT_EQ(Rows(*form.fileList()), QStringList({SamplePath("a.eml"), SamplePath("b.eml")}));
    ASSERT_EQ(dialogs_->shown.size(), 2u);
    for (const MessageBoxRequest& asked : dialogs_->shown) {
        EXPECT_EQ(asked.text,
                  "Would you like this software to open the folder where these sample files are "
                  "stored (so that you can view them before working with them)?");
        EXPECT_EQ(asked.caption, "Corvina");
        EXPECT_EQ(asked.buttons, MessageButtons::kYesNo);
        EXPECT_EQ(asked.icon, MessageIcon::kNone);
    }
    EXPECT_TRUE(dialogs_->openedFolders.empty());  // answered No
}

TEST_F(SampleFilesTest, APressWhileTheListIsBeingReadDoesNotAddTheSamplesTwice) {
    WriteSample("a.eml");
    Form1& form = MakeForm();
    bool pressedAgain = false;
    // onYield_ runs while the first click is reading the list. The flag lets only one nested click
    // through, so the nested click's own yields don't start another one.
    onYield_ = [&] {
        if (pressedAgain) return;
        pressedAgain = true;
        Click(Control::kLoadSamples);
    };
    Click(Control::kLoadSamples);
    EXPECT_TRUE(pressedAgain);
    EXPECT_EQ(Rows(*form.fileList()), QStringList({SamplePath("a.eml")}));
    // Two questions but one row: the nested click asks too, and the sample is added only once.
    EXPECT_EQ(dialogs_->shown.size(), 2u);
}

TEST_F(SampleFilesTest, OnlyAnIdenticalRowKeepsASampleFromBeingAddedAgain) {
    WriteSample("a.eml");
    WriteSample("b.eml");
    WriteSample("gone.eml");
    Form1& form = MakeForm();
    // gone.eml is in the record from the first start but missing when loading, so it is passed
    // over with no message.
    ASSERT_TRUE(QFile::remove(SamplePath("gone.eml")));  // skipped without a word
    const QString sameText = SamplePath("a.eml");
    const QString doubledSeparator = appFolder_.path() + "/Samples//b.eml";
    const QString otherCase = SamplePath("B.eml");
    for (const QString& row : {sameText, doubledSeparator, otherCase})
        form.fileList()->AppendRow(row);

    Click(Control::kLoadSamples);
    // Rows already present stay in place. b.eml is appended because neither "//b.eml" nor "B.eml"
    // is the same text, while a.eml matches sameText exactly and is skipped.
    EXPECT_EQ(Rows(*form.fileList()),
              QStringList({sameText, doubledSeparator, otherCase, SamplePath("b.eml")}));
    EXPECT_EQ(dialogs_->shown.size(), 1u);
}

TEST_F(SampleFilesTest, AMovedProgramAddsNothingButStillAsksAndShowsItsNewSampleFolder) {
    WriteSample("a.eml");
    MakeForm();
    form_.reset();
    const QString moved = dataFolder_.filePath("moved");
    // After the rename, every path in the old record points to a place that no longer exists.
    ASSERT_TRUE(QDir().rename(appFolder_.path(), moved));

    dialogs_->answers = {MessageAnswer::kYes};
    Form1& form = StartIn(moved);
    EXPECT_EQ(RecordedList(), Expected({"a.eml"}));  // the old record is kept
    Click(Control::kLoadSamples);
    EXPECT_EQ(form.fileList()->RowCount(), 0);
    EXPECT_EQ(dialogs_->shown.size(), 1u);
    // The folder that opens follows the current application folder, not the recorded paths, and
    // ends in a slash.
    EXPECT_EQ(dialogs_->openedFolders,
              std::vector<std::string>({(moved + "/Samples/").toStdString()}));
}

// An installed program keeps no samples beside itself: it records, loads and
// shows those of the installation's data folder. A "Samples" folder beside
// the program (the build tree) still comes first.
TEST_F(SampleFilesTest, WithoutSamplesBesideTheProgramTheInstalledOnesAreUsed) {
    const QString installed = installedSampleFolder();
    // b.eml is written before a.eml, so the sorted record below proves the installed folder is
    // sorted as well.
    WriteDataFile("installed/Samples/b.eml", "b@example.com");
    WriteDataFile("installed/Samples/a.eml", "a@example.com");
    Form1& form = MakeForm();
    const QStringList paths = {installed + "/a.eml", installed + "/b.eml"};
    EXPECT_EQ(RecordedList(), paths.join('|').toStdString());

    dialogs_->answers = {MessageAnswer::kYes};
    Click(Control::kLoadSamples);
    EXPECT_EQ(Rows(*form.fileList()), paths);
    EXPECT_EQ(dialogs_->openedFolders, std::vector<std::string>({(installed + "/").toStdString()}));

    // Clearing the record makes the next start scan again, and this time the Samples folder beside
    // the program takes precedence.
    SettingsStore::Write("Snapshot", "");
    WriteSample("beside.eml");
    Restart();
    EXPECT_EQ(RecordedList(), Expected({"beside.eml"}));
    dialogs_->answers = {MessageAnswer::kYes};
    Click(Control::kLoadSamples);
    // SamplePath("") ends in "/", matching the trailing slash of the opened folder.
    EXPECT_EQ(dialogs_->openedFolders.back(), SamplePath("").toStdString());
}

TEST_F(SampleFilesTest, YesWithoutASampleFolderShowsNothing) {
    Form1& form = MakeForm();
    dialogs_->answers = {MessageAnswer::kYes};
    Click(Control::kLoadSamples);
    EXPECT_EQ(form.fileList()->RowCount(), 0);
    // Answering Yes when no sample folder exists opens nothing and reports no error.
    EXPECT_EQ(dialogs_->shown.size(), 1u);  // the question, and no error after it
    EXPECT_TRUE(dialogs_->openedFolders.empty());
}

// The record goes through the settings file and back, as at a later start.
TEST_F(SampleFilesTest, EveryFileNameSurvivesTheSettingsFile) {
    // The names carry characters that settings files tend to escape or treat specially:
    // separators, quotes, backslashes, non-ASCII text, control characters, comment and group
    // markers, percent sequences and a leading space.
    const QStringList names = {
        "@at.eml",       " leading space.eml",  "comma, semi; eq=x.eml", "quote\"back\\slash.eml",
        "Ünïcödé €.eml", "tab\tline\nfeed.eml", "#hash [group].eml",     "percent%20.eml"};
    for (const QString& name : names) WriteSample(name);
    MakeForm();
    form_.reset();

    // A fresh store folder holding a copy of the file: nothing cached in memory.
    QTemporaryDir reread;
    ASSERT_TRUE(reread.isValid());
    // Takes the first .conf file found at any depth under the settings folder.
    QDirIterator files(settingsFolder_.path(), {"*.conf"}, QDir::Files,
                       QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext());
    const QString written = files.next();
    // mid() strips the settings folder prefix, so the copy keeps the same relative path under the
    // new root, where the store will look for it.
    const QString copy = reread.path() + written.mid(settingsFolder_.path().size());
    QDir().mkpath(QFileInfo(copy).path());
    ASSERT_TRUE(QFile::copy(written, copy));
    // From here on, the store can only read what actually reached the copied file.
    SettingsStore::UseFolder(reread.path());

    Form1& form = MakeForm();
    Click(Control::kLoadSamples);
    QStringList expected;
    for (const QString& name : names) expected << SamplePath(name);
    QStringList rows = Rows(*form.fileList());
    // Both sides are sorted so the check does not depend on how these names order in the record.
    expected.sort();
    rows.sort();
    EXPECT_EQ(rows, expected);
}

// Splits at every '|' without trimming. Empty input gives no paths, while "/a||/b" keeps an empty
// path between the two separators.
TEST(SampleList, SplitsAtEverySeparator) {
    const struct {
        std::string plain;
        std::vector<std::string> paths;
    } cases[] = {
        {"", {}},
        {"/app/Samples/one.eml", {"/app/Samples/one.eml"}},
        {"/a|/b|/c", {"/a", "/b", "/c"}},
        {"/a||/b", {"/a", "", "/b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitSampleList(c.plain), c.paths) << c.plain;
}

TEST(SampleList, StoredTextKeepsEveryByte) {
    std::string bytes;
    // All 256 byte values, including zero and the high bytes.
    for (int code = 0; code <= 255; ++code) bytes.push_back(static_cast<char>(code));
    EXPECT_EQ(SnapshotText(bytes).size(), 256);
    // SnapshotText maps each byte to one character and SnapshotBytes restores the exact bytes.
    EXPECT_EQ(SnapshotBytes(SnapshotText(bytes)), bytes);
}

}  // namespace
}  // namespace corvina::testing
