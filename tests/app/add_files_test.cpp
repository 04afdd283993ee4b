// "Add EML File(s)": the open-file dialog through the scripted Dialogs.
#include "app/qt_dialogs.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

using namespace std::string_literals;

// An empty subclass, so these tests run as their own suite over the Form1Test fixture.
class AddFilesTest : public Form1Test {};

TEST_F(AddFilesTest, DialogIsSetUpForSeveralEmlFilesWithTheNameBuffer) {
    MakeForm();
    Click(Control::kAddFiles);
    ASSERT_EQ(dialogs_->openRequests.size(), 1u);
    const OpenFilesRequest& request = dialogs_->openRequests[0];
    EXPECT_EQ(request.title, "Add File(s) - Hold Ctrl to select multiple files");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].description, "EML Files (*.eml)");
    EXPECT_EQ(request.filters[0].pattern, "*.eml");
    EXPECT_TRUE(request.multiSelect);
    // The dialog is asked for room for 30000 characters of names; the overflow test below builds
    // its selections against this size.
    EXPECT_EQ(request.nameBufferSize, 30000u);
}

// What the dialog answers, and the rows it leaves.
struct AnswerCase {
    const char* name;
    std::string answer;
    QStringList rows;
};

TEST_F(AddFilesTest, AnswersBecomeRows) {
    const AnswerCase cases[] = {
        {"cancel", "", {}},
        {"one file, listed exactly as given", "/mail//a.eml", {"/mail//a.eml"}},
        {"a name without a folder", "a.eml", {"a.eml"}},
        {"several files, joined in the dialog's order",
         "/mail\0b.eml\0a.txt\0b.eml"s,
         {"/mail/b.eml", "/mail/a.txt", "/mail/b.eml"}},
        {"several files in the root folder: no doubled separator",
         "/\0a.eml\0b.eml"s,
         {"/a.eml", "/b.eml"}},
        {"a folder with a trailing separator",
         "/mail/\0a.eml\0b.eml"s,
         {"/mail/a.eml", "/mail/b.eml"}},
        {"names that are not .eml and do not exist",
         "/x\0notes.txt\0missing"s,
         {"/x/notes.txt", "/x/missing"}},
        {"UTF-8 names",
         "/m\xC3\xA4il\0\xC3\xBC.eml\0b.eml"s,
         {QString::fromUtf8("/m\xC3\xA4il/\xC3\xBC.eml"), QString::fromUtf8("/m\xC3\xA4il/b.eml")}},
    };
    // Each case gets a fresh window and one queued answer, and an empty answer stands for Cancel
    // and leaves no row. No case shows a message, not even for names that are missing or not .eml.
    for (const AnswerCase& c : cases) {
        Form1& form = MakeForm();
        dialogs_->openAnswers.push_back(c.answer);
        Click(Control::kAddFiles);
        EXPECT_EQ(Rows(*form.fileList()), c.rows) << c.name;
        EXPECT_TRUE(dialogs_->shown.empty()) << c.name;
        dialogs_->shown.clear();
    }
}

TEST_F(AddFilesTest, SameFileTwiceGivesTwoRows) {
    Form1& form = MakeForm();
    // The second answer is the folder-and-names form. Rows are appended with no check for
    // duplicates, so /m/a.eml appears twice.
    dialogs_->openAnswers = {"/m/a.eml", "/m\0a.eml\0b.eml"s};
    Click(Control::kAddFiles);
    Click(Control::kAddFiles);
    EXPECT_EQ(Rows(*form.fileList()), (QStringList{"/m/a.eml", "/m/a.eml", "/m/b.eml"}));
}

// An answer that takes exactly `characters` in the name buffer: the folder,
// names, a terminator after each and one more.
std::string SelectionOfCharacters(std::size_t characters) {
    // The count starts with the folder, its terminator and the closing one. For 20 characters:
    // used is 7 and room is 12, which is less than "0.eml" plus 12, so twelve z's fill up. The
    // answer is "/mail" and a \0 before them, 18 bytes, 20 with the two terminators.
    std::string answer = "/mail";
    std::size_t used = answer.size() + 2;
    for (int n = 0; used < characters; ++n) {
        const std::size_t room = characters - used - 1;  // less this name's terminator
        std::string name = std::to_string(n) + ".eml";
        if (room < name.size() + 12) name = std::string(room, 'z');  // the last fills up
        answer += '\0';
        answer += name;
        used += name.size() + 1;
    }
    return answer;
}

TEST_F(AddFilesTest, SelectionThatOverflowsTheBufferAddsNothingAndPointsToAddAll) {
    const std::string fits = SelectionOfCharacters(30000);
    // One byte more makes 30001 characters, one past the buffer.
    const std::string overflows = fits + "z";
    ASSERT_EQ(NameBufferCharacters(fits), 30000u);
    Form1& form = MakeForm();
    dialogs_->openAnswers = {overflows, fits};
    Click(Control::kAddFiles);
    EXPECT_EQ(form.fileList()->RowCount(), 0);  // not even the names that would have fitted
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    const MessageBoxRequest& shown = dialogs_->shown[0];
    EXPECT_EQ(shown.text,
              "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" "
              "button.");
    EXPECT_EQ(shown.caption, "Corvina");
    EXPECT_EQ(shown.buttons, MessageButtons::kOk);
    EXPECT_EQ(shown.icon, MessageIcon::kNone);

    Click(Control::kAddFiles);  // exactly full: every name is listed
    EXPECT_EQ(static_cast<std::size_t>(form.fileList()->RowCount()),
              static_cast<std::size_t>(std::count(fits.begin(), fits.end(), '\0')));
    EXPECT_EQ(dialogs_->shown.size(), 1u);
}

TEST(NameBufferCharacters, CountsCharactersNotBytesWithTheTwoTerminators) {
    EXPECT_EQ(NameBufferCharacters(""), 2u);
    // Eight characters plus the two terminators; in the next case each \0 counts as one character.
    EXPECT_EQ(NameBufferCharacters("/m/a.eml"), 10u);
    EXPECT_EQ(NameBufferCharacters("/m\0a\0b"s), 8u);
    // Nine bytes in sequences of two, three and four bytes count as three characters, so a
    // character past U+FFFF counts once, not as two units.
    EXPECT_EQ(NameBufferCharacters("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x93\xA7"),
              5u);  // three characters
}

TEST(OpenFilesAnswer, OnePathOrTheFolderAndTheNames) {
    // No paths give the empty answer that Cancel gives, and one path stays whole. Several paths
    // give the folder and then each name after a \0. The root folder stays "/", so joining back
    // adds no doubled separator.
    EXPECT_EQ(OpenFilesAnswer({}), "");
    EXPECT_EQ(OpenFilesAnswer({"/mail/a.eml"}), "/mail/a.eml");
    EXPECT_EQ(OpenFilesAnswer({"/mail/a.eml", "/mail/b c.eml"}), "/mail\0a.eml\0b c.eml"s);
    EXPECT_EQ(OpenFilesAnswer({"/a.eml", "/b.eml"}), "/\0a.eml\0b.eml"s);
}

}  // namespace
}  // namespace corvina::testing
