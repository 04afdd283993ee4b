// The result list's context menu, opened by the pointer and the keyboard, its
// tick and untick entries, and the rows' tooltips, with and without what a
// run learned about the addresses.
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <map>
#include <stdexcept>

#include "file_contents.h"
#include "form1_fixture.h"

namespace corvina::testing {
namespace {

// The five rows in this order; each ticks string below has one character per address, in this same
// order, and rows passed to the list's methods count from 1 along it.
const QStringList kAddresses = {"ann@x.org", "0f3a@mw2.prod.outlook.com", "logo@2x.png", "cy@x.io",
                                "id@host.localdomain"};

// What a run could have learned about kAddresses; "cy@x.io" it does not know.
ResultKnowledge FakeKnowledge() {
    // std::less<> lets find() take the std::string_view directly. The first field is the count and
    // the second the first source, as the tooltips show. The expectations below show that the
    // identifier entry unticks by the third flag and the endings entry by the fourth.
    static const std::map<std::string, AddressFacts, std::less<>> known = {
        {"ann@x.org", {12, "/mail/in/a.eml", false, false}},
        {"0f3a@mw2.prod.outlook.com", {3, "/mail/in/a.eml", true, false}},
        {"logo@2x.png", {1, "/mail/in/b.eml", false, true}},
        {"id@host.localdomain", {2, "/mail/in/b.eml", true, true}},
    };
    // The lambda captures nothing and reads the static map. An address missing from the map gives
    // std::nullopt, which the tooltip test expects to leave the row's own text showing.
    return [](std::string_view address) -> std::optional<AddressFacts> {
        const auto found = known.find(address);
        if (found == known.end()) return std::nullopt;
        return found->second;
    };
}

// ListControl's methods count rows from 1, while the view's model counts them from 0; the helpers
// below convert between the two.
class ResultListMenuTest : public Form1Test {
  protected:
    Form1& FormWithResults(const QStringList& addresses = kAddresses) {
        Form1& form = MakeForm();
        // Every row arrives ticked, so every test starts from "xxxxx".
        for (const QString& address : addresses) form.resultList()->AppendRow(address, true);
        // Without this, visualRect and the model would not yet reflect the appended rows, and the
        // positions used for clicks and hovers would be wrong.
        QCoreApplication::processEvents();  // the view learns of the rows
        return form;
    }

    ListControl& Results() const { return *form_->resultList(); }

    QRect RowRect(int row) const {
        // Row 3 maps to model row 2.
        return Results().visualRect(Results().model()->index(row - 1, 0));
    }

    // The ticks as the view's model shows them: "x" ticked, "-" not.
    QString Ticks() const {
        QAbstractItemModel& model = *Results().model();
        // Any queued call posted to the model is delivered first, so the ticks read below are
        // current.
        QCoreApplication::sendPostedEvents(&model, QEvent::MetaCall);
        QString ticks;
        for (int row = 0; row < model.rowCount(); ++row)
            ticks += model.index(row, 0).data(Qt::CheckStateRole) == Qt::Checked ? 'x' : '-';
        return ticks;
    }

    // The menu that is open, or null.
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // findChild matches the action's object name, so menu entries are looked up by their names,
    // not by their captions; an absent name gives null.
    static QAction* Entry(QMenu& menu, const char* name) {
        return menu.findChild<QAction*>(QString::fromLatin1(name));
    }

    // Chooses an entry of the open menu by clicking it.
    void Choose(const char* name) {
        QMenu* menu = OpenMenu();
        ASSERT_TRUE(menu);
        QAction* action = Entry(*menu, name);
        ASSERT_TRUE(action) << name;
        // A click on a disabled entry triggers nothing, and one test relies on that.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QCoreApplication::processEvents();
    }

    void OpenByKey() {
        // Focus first, so the key reaches the list rather than some other control.
        Results().setFocus();
        QTest::keyClick(&Results(), Qt::Key_Menu);
    }

    void CloseMenu() {
        // Escape is sent only if a menu is open. The deferred deletions are then run, so a menu
        // scheduled for deletion is gone before the caller checks resultListMenu().
        if (QMenu* menu = OpenMenu()) QTest::keyClick(menu, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The row's tooltip as the view shows it on a hover.
    QString HoverText(int row) {
        // Hiding any earlier tip first means the text returned belongs to this hover, and is empty
        // if the view shows no tip.
        QToolTip::hideText();
        const QPoint at = RowRect(row).center();
        // The event carries both the viewport-local point and its global position, as a real hover
        // would.
        QHelpEvent hover(QEvent::ToolTip, at, Results().viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(Results().viewport(), &hover);
        return QToolTip::text();
    }
};

TEST_F(ResultListMenuTest, OpensByRightClickMenuKeyAndShiftF10) {
    struct Case {
        const char* name;
        std::function<void()> open;
        bool atPointer;  // at the click; else below the current row
    };
    const Case cases[] = {
        {"right click at row 3",
         [this] {
             // Through the window, as the platform delivers a click.
             const QPoint at = Results().viewport()->mapTo(form_.get(), RowRect(3).center());
             // The window handle takes window coordinates, so the row's centre is mapped from the
             // viewport to the form above.
             QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, at);
         },
         true},
        {"Menu key", [this] { OpenByKey(); }, false},
        {"Shift+F10",
         [this] {
             Results().setFocus();
             QTest::keyClick(&Results(), Qt::Key_F10, Qt::ShiftModifier);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form1& form = FormWithResults();
        // Row 3 is made current, so the keyboard cases place the menu under row 3.
        form.resultList()->SelectRow(3);
        ASSERT_FALSE(OpenMenu());
        c.open();
        QMenu* menu = OpenMenu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu, form.resultListMenu());
        EXPECT_EQ(menu->objectName(), "ListView2Menu");
        QStringList captions;
        for (const QAction* action : menu->actions())
            captions << (action->isSeparator() ? QStringLiteral("|") : action->text());
        EXPECT_EQ(captions,
                  (QStringList{"&Tick All", "&Untick All", "|", "Untick Message &Identifiers",
                               "Untick Unknown &Domain Endings"}));
        // At the pointer the menu's corner is the click point; from the keyboard it is the
        // bottom-left of row 3, both in global coordinates.
        const QPoint expected = c.atPointer
                                    ? Results().viewport()->mapToGlobal(RowRect(3).center())
                                    : Results().viewport()->mapToGlobal(RowRect(3).bottomLeft());
        EXPECT_EQ(menu->pos(), expected);
        // A second request while it is open opens no second menu.
        OpenByKey();
        EXPECT_EQ(OpenMenu(), menu);
        CloseMenu();
        EXPECT_FALSE(OpenMenu());
        // Once closed, the form no longer holds the menu.
        EXPECT_FALSE(form.resultListMenu());
        EXPECT_EQ(Rows(Results()), kAddresses);
        // Opening and closing the menu changes neither rows nor ticks.
        EXPECT_EQ(Ticks(), "xxxxx");
        // Each case builds a fresh form through FormWithResults, so the previous one is destroyed
        // first.
        form_.reset();
    }
}

// Both the Menu key and a right click on the file list are tried; neither opens a menu, and the
// list keeps its one row.
TEST_F(ResultListMenuTest, TheFileListHasNoMenu) {
    Form1& form = FormWithResults();
    form.fileList()->AppendRow("/mail/a.eml");
    QCoreApplication::processEvents();
    form.fileList()->setFocus();
    QTest::keyClick(form.fileList(), Qt::Key_Menu);
    const QPoint at = form.fileList()->viewport()->mapTo(
        &form, form.fileList()->visualRect(form.fileList()->model()->index(0, 0)).center());
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, at);
    EXPECT_FALSE(OpenMenu());
    EXPECT_EQ(form.fileList()->RowCount(), 1);
}

TEST_F(ResultListMenuTest, TickAllAndUntickAllChangeOnlyTheTicks) {
    Form1& form = FormWithResults();
    form.resultList()->SetChecked(2, false);
    form.resultList()->SetChecked(4, false);
    // Rows 2 and 4 are unticked, so Tick All has something to change.
    ASSERT_EQ(Ticks(), "x-x-x");

    OpenByKey();
    Choose("mnuTickAll");
    EXPECT_FALSE(OpenMenu());
    EXPECT_EQ(Ticks(), "xxxxx");

    OpenByKey();
    Choose("mnuUntickAll");
    EXPECT_EQ(Ticks(), "-----");
    for (int row = 1; row <= 5; ++row) EXPECT_FALSE(form.resultList()->Checked(row));

    // The menu's access key works as well.
    OpenByKey();
    // T is the access key of "&Tick All".
    QTest::keyClick(OpenMenu(), Qt::Key_T);
    EXPECT_EQ(Ticks(), "xxxxx");

    EXPECT_EQ(Rows(Results()), kAddresses);
    EXPECT_EQ(AccessibleRows(Results()), kAddresses);
    EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(ResultListMenuTest, KnowledgeEntriesWaitForKnowledgeThenUntickByIt) {
    Form1& form = FormWithResults();
    OpenByKey();
    QMenu* menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Entry(*menu, "mnuTickAll")->isEnabled());
    EXPECT_TRUE(Entry(*menu, "mnuUntickAll")->isEnabled());
    EXPECT_FALSE(Entry(*menu, "mnuUntickIdentifiers")->isEnabled());
    EXPECT_FALSE(Entry(*menu, "mnuUntickUnknownEndings")->isEnabled());
    Choose("mnuUntickIdentifiers");  // disabled: nothing happens
    CloseMenu();
    // Calling the handler directly, while no knowledge is attached, still changes nothing.
    form.mnuUntickUnknownEndings_Click();
    EXPECT_EQ(Ticks(), "xxxxx");

    form.AttachResultKnowledge(FakeKnowledge());
    ASSERT_TRUE(form.hasResultKnowledge());
    OpenByKey();
    EXPECT_TRUE(Entry(*OpenMenu(), "mnuUntickIdentifiers")->isEnabled());
    Choose("mnuUntickIdentifiers");
    // Rows 2 and 5 carry the third flag in FakeKnowledge, so they are unticked.
    EXPECT_EQ(Ticks(), "x-xx-");  // seen only in identifier fields

    OpenByKey();
    Choose("mnuTickAll");
    OpenByKey();
    Choose("mnuUntickUnknownEndings");
    // Here rows 3 and 5 carry the fourth flag.
    EXPECT_EQ(Ticks(), "xx-x-");  // "2x.png" and "host.localdomain"; "cy@x.io" is not known

    OpenByKey();
    Choose("mnuUntickIdentifiers");
    // The entry only unticks and never reticks. Starting from "xx-x-", row 2 and row 5 are
    // unticked, which gives "x--x-".
    EXPECT_EQ(Ticks(), "x--x-");
    EXPECT_EQ(Rows(Results()), kAddresses);  // nothing removed, nothing moved
    EXPECT_TRUE(dialogs_->shown.empty());

    // The cleaned selection reaches every output.
    dialogs_->saveAnswers.push_back(dataFolder_.filePath("c.txt").toStdString());
    Click(Control::kSaveWithComma);
    dialogs_->saveAnswers.push_back(dataFolder_.filePath("s.txt").toStdString());
    Click(Control::kSaveAsText);
    Click(Control::kCopyResults);
    // Only rows 1 and 4 are written. Each written row but the last ends with a comma.
    EXPECT_EQ(ReadFile(dataFolder_.filePath("c.txt").toStdString()), "ann@x.org,\r\ncy@x.io\r\n");
    const auto line = [](std::string cell) {  // padded to the longest address, 25 characters
        cell.resize(25, ' ');
        return cell + "\t\r\n";
    };
    EXPECT_EQ(ReadFile(dataFolder_.filePath("s.txt").toStdString()),
              line("Results") + line("ann@x.org") + line("cy@x.io"));
    // Each copied row ends with CRLF, the last one included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ann@x.org\r\ncy@x.io\r\n");

    // Detached again, the entries are disabled again.
    form.AttachResultKnowledge(nullptr);
    OpenByKey();
    EXPECT_FALSE(Entry(*OpenMenu(), "mnuUntickIdentifiers")->isEnabled());
    CloseMenu();
}

TEST_F(ResultListMenuTest, AKnowledgeThatFailsIsReportedAndTicksNothing) {
    Form1& form = FormWithResults();
    // This lookup throws only for row 4 and flags every other address.
    form.AttachResultKnowledge([](std::string_view address) -> std::optional<AddressFacts> {
        if (address == "cy@x.io") throw std::runtime_error("lookup failed");
        return AddressFacts{1, "/mail/a.eml", true, true};
    });
    OpenByKey();
    Choose("mnuUntickIdentifiers");
    // Rows 2 and 3 are checked before the failing row, and they stay ticked as well: a failed
    // lookup leaves every tick as it was.
    EXPECT_EQ(Ticks(), "xxxxx");
    // The failure is reported in exactly one message.
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_NE(dialogs_->shown[0].text.find(
                  "in Quillon2021/08/31.Form1.mnuUntickIdentifiers_Click at line 100"),
              std::string::npos)
        << dialogs_->shown[0].text;
}

TEST_F(ResultListMenuTest, TooltipsTellWhereAnAddressWasSeenOnceKnown) {
    Form1& form = FormWithResults();
    QAbstractItemModel& model = *Results().model();
    // Without knowledge: the row's text, as before.
    EXPECT_EQ(model.index(0, 0).data(Qt::ToolTipRole).toString(), "ann@x.org");
    // Without knowledge, the hover shows the model's tooltip as it is.
    EXPECT_EQ(HoverText(1), "ann@x.org");

    form.AttachResultKnowledge(FakeKnowledge());
    struct Case {
        int row;
        QString shown;
    };
    const Case cases[] = {
        {1, "Seen 12 times, first in /mail/in/a.eml"},
        {3, "Seen 1 time, first in /mail/in/b.eml"},
        {4, "cy@x.io"},  // an address the knowledge does not know
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The model's tooltip role and the hover shown by the view must agree for every case.
        EXPECT_EQ(model.index(c.row - 1, 0).data(Qt::ToolTipRole).toString(), c.shown);
        EXPECT_EQ(HoverText(c.row), c.shown);
    }
    // A screen reader hears it as the cell's description.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&Results());
    ASSERT_TRUE(view && view->tableInterface());
    EXPECT_EQ(view->tableInterface()->cellAt(0, 0)->text(QAccessible::Description),
              "Seen 12 times, first in /mail/in/a.eml");
    // For an unknown address the description is empty, although its tooltip still shows the row's
    // text.
    EXPECT_EQ(view->tableInterface()->cellAt(3, 0)->text(QAccessible::Description), "");

    // A knowledge that fails leaves the row's text.
    form.AttachResultKnowledge(
        [](std::string_view) -> std::optional<AddressFacts> { throw std::runtime_error("x"); });
    // Unlike the menu entry, a failing lookup here shows no message; the tooltip falls back to the
    // row's text.
    EXPECT_EQ(HoverText(2), "0f3a@mw2.prod.outlook.com");
    EXPECT_TRUE(dialogs_->shown.empty());
    EXPECT_EQ(Rows(Results()), kAddresses);
}

TEST_F(ResultListMenuTest, ARealRunTellsCountsAndSourcesAndUnticksByThem) {
    const QString a = WriteDataFile("in/a.eml",
                                    "From: Ann <ann@x.org>\r\n"
                                    "Message-ID: <0f3a@mw2.prod.outlook.com>\r\n"
                                    "In-Reply-To: <keep@x.org>\r\n"
                                    "\r\n"
                                    "See logo@2x.png and ANN@x.org\r\n");
    const QString b = WriteDataFile("b.eml",
                                    "From: keep@x.org\r\n"
                                    "References: <0f3a@mw2.prod.outlook.com>\r\n"
                                    "\r\n"
                                    "ann@X.org\r\n");
    Form1& form = MakeForm();
    for (const QString& path : {a, b}) form.fileList()->AppendRow(path);
    Click(Control::kStartExtracting);
    ASSERT_EQ(ShownTexts(), std::vector<std::string>{"Done"});
    const QStringList found = {"ann@x.org", "0f3a@mw2.prod.outlook.com", "keep@x.org",
                               "logo@2x.png"};
    // The rows come in the order each address was first found, all of them in a.
    ASSERT_EQ(Rows(Results()), found);
    ASSERT_TRUE(form.hasResultKnowledge());

    QAbstractItemModel& model = *Results().model();
    const QString shown[] = {"Seen 3 times, first in " + a, "Seen 2 times, first in " + a,
                             "Seen 2 times, first in " + a, "Seen 1 time, first in " + a};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(model.index(row, 0).data(Qt::ToolTipRole).toString(), shown[row]) << row;
    EXPECT_EQ(HoverText(1), shown[0]);

    OpenByKey();
    Choose("mnuUntickIdentifiers");  // keep@x.org was also in a From field
    EXPECT_EQ(Ticks(), "x-xx");
    OpenByKey();
    Choose("mnuTickAll");
    OpenByKey();
    Choose("mnuUntickUnknownEndings");
    EXPECT_EQ(Ticks(), "xxx-");

    // Another spelling of a known address is the same address.
    Results().AppendRow("ANN@X.ORG", true);
    QCoreApplication::processEvents();  // the view learns of the row
    EXPECT_EQ(model.index(4, 0).data(Qt::ToolTipRole).toString(), shown[0]);

    // A second run counts afresh; its rows come again after the first ones.
    Click(Control::kStartExtracting);
    // The 5 earlier rows are followed by the second run's 4 rows.
    ASSERT_EQ(Results().RowCount(), 9);
    // The second run's first row reads 3 times, not 6: counts start again for each run.
    EXPECT_EQ(model.index(5, 0).data(Qt::ToolTipRole).toString(), shown[0]);
    // The first run's rows now show the new run's knowledge.
    EXPECT_EQ(model.index(0, 0).data(Qt::ToolTipRole).toString(), shown[0]);

    // Cleared results keep no knowledge: the menu's knowledge entries wait again.
    Click(Control::kClearResults);
    EXPECT_EQ(Results().RowCount(), 0);
    EXPECT_FALSE(form.hasResultKnowledge());
    // One "Done" is shown for each run; the clear adds no message.
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Done", "Done"}));
}

}  // namespace
}  // namespace corvina::testing
