// Pure pieces of the window: application title, progress arithmetic, the list control.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QImage>
#include <QObject>

#include "app/application_title.h"
#include "app/extraction_progress.h"
#include "app/list_control.h"
#include "app/progress_display.h"
#include "app/time_sliced_yield.h"

namespace corvina {
namespace {

// Each cut drops the last space and everything after it. Titles of 23 and 40 characters still lose
// their last word. A 49-character title is cut twice: 45 x's plus " y z" becomes 47 characters,
// then 45, where cutting stops.
TEST(ShortenedApplicationTitle, CutsBeforeTheLastSpaceAtLeastOnce) {
    EXPECT_EQ(ShortenedApplicationTitle("Corvina"), "Corvina");  // no space: kept whole
    EXPECT_EQ(ShortenedApplicationTitle("Corvina Email Extractor"), "Corvina Email");
    const std::string forty = "Corvina Email Address Extractor Pro 2021";
    ASSERT_EQ(forty.size(), 40u);
    EXPECT_EQ(ShortenedApplicationTitle(forty), "Corvina Email Address Extractor Pro");
    const std::string fortySeven = "Corvina Email Address Extractor Pro 21 Edition";
    ASSERT_EQ(fortySeven.size(), 46u);
    EXPECT_EQ(ShortenedApplicationTitle(fortySeven + "s"),
              "Corvina Email Address Extractor Pro 21");
    EXPECT_EQ(ShortenedApplicationTitle(std::string(45, 'x') + " y z"), std::string(45, 'x'));
}

// The count is divided by the total before scaling by 100, and the result is truncated, not
// rounded. For example, 29/100 in double precision is 0.28999…, and times 100 that is 28.999…,
// which truncates to 28. 57/100 and 29/50 (both 0.57… and 0.58…) fall one short in the same way.
TEST(ExtractionProgress, DividesFirstInDoublePrecision) {
    EXPECT_EQ(ExtractionProgress(1, 3), 33);
    EXPECT_EQ(ExtractionProgress(2, 3), 66);
    EXPECT_EQ(ExtractionProgress(3, 3), 100);
    EXPECT_EQ(ExtractionProgress(1, 1), 100);
    EXPECT_EQ(ExtractionProgress(29, 100), 28);
    EXPECT_EQ(ExtractionProgress(57, 100), 56);
    EXPECT_EQ(ExtractionProgress(58, 100), 57);
    EXPECT_EQ(ExtractionProgress(29, 50), 57);
}

// Checks every change of the list's model against the item model contract.
void CheckModel(ListControl& list) {
    // The tester is parented to the list, so it is deleted with it. A contract breach aborts the
    // whole test program.
    new QAbstractItemModelTester(list.model(),
                                 QAbstractItemModelTester::FailureReportingMode::Fatal, &list);
}

// Rows are numbered from 1. Row 0 means none: no selection, or no row under the point.
TEST(ListControl, RowsKeepTheirOrderAndOperationsAreOneBased) {
    ListControl list;
    CheckModel(list);
    list.AddColumn("Results");
    list.AppendRow("b@example.com");
    list.AppendRow("a@example.com");
    list.AppendRow("b@example.com");  // duplicates allowed
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Text(1), "b@example.com");
    EXPECT_EQ(list.RowText(2), "a@example.com");
    // Only one column exists, yet asking for sub-item 1 gives an empty text rather than throwing.
    // Header(2) below does throw.
    EXPECT_EQ(list.SubItem(1, 1), "");
    EXPECT_FALSE(list.Checked(1));
    list.SetChecked(2, true);
    EXPECT_TRUE(list.RowChecked(2));
    EXPECT_EQ(list.SelectedRow(), 0);
    list.SelectRow(3);
    EXPECT_EQ(list.SelectedRow(), 3);
    list.SetText(3, "c@example.com");
    // After row 1 goes, the renamed third row becomes row 2.
    list.RemoveRow(1);
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Text(2), "c@example.com");
    // Both 0 and one past the last row are out of range.
    EXPECT_THROW(list.Text(3), std::out_of_range);
    EXPECT_THROW(list.Text(0), std::out_of_range);
    EXPECT_THROW(list.Header(2), std::out_of_range);
    list.RemoveAllRows();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.RowAt(QPoint(5, 5)), 0);
}

// A row appended by its path bytes shows them readably and gives them back
// exactly; they go with its text when rows swap texts, and a new text drops them.
TEST(ListControl, PathRowsKeepTheirBytesBesideTheirText) {
    ListControl list;
    CheckModel(list);
    list.AddColumn("EML Files");
    // Byte 0xE9 on its own is not valid UTF-8, so the text shows U+FFFD while PathBytes returns
    // the original byte.
    const QByteArray latin("/mail/caf\xE9.eml");
    list.AppendPathRow(latin);
    list.AppendPathRow("/mail/\xC3\xA9t\xC3\xA9.eml");  // valid UTF-8
    // A row added by text has the UTF-8 encoding of that text as its path bytes.
    list.AppendRow("/mail/typed.eml");
    EXPECT_EQ(list.Text(1), QStringLiteral("/mail/caf\uFFFD.eml"));
    EXPECT_EQ(list.PathBytes(1), latin);
    EXPECT_EQ(list.Text(2), QStringLiteral("/mail/\u00E9t\u00E9.eml"));
    EXPECT_EQ(list.PathBytes(2), "/mail/\xC3\xA9t\xC3\xA9.eml");
    EXPECT_EQ(list.PathBytes(3), "/mail/typed.eml");

    // The bytes travel with the text, so row 3 now holds the Latin-1 path.
    list.SwapTexts(1, 3);
    EXPECT_EQ(list.Text(1), "/mail/typed.eml");
    EXPECT_EQ(list.PathBytes(1), "/mail/typed.eml");
    EXPECT_EQ(list.PathBytes(3), latin);
    // A new text replaces the kept bytes with the encoding of the new text.
    list.SetText(3, "/mail/other.eml");
    EXPECT_EQ(list.PathBytes(3), "/mail/other.eml");
    EXPECT_THROW(list.PathBytes(4), std::out_of_range);
}

TEST(ListControl, PointerSettings) {
    ListControl list;
    // Setting 1 shows the plain arrow over the rows.
    list.SetPointerSetting(1);
    EXPECT_EQ(list.PointerSetting(), 1);
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(ProgressDisplay, RejectsValuesOutsideTheScale) {
    ProgressDisplay progress;
    EXPECT_EQ(progress.Caption(), "Progress Bar");
    // The scale is 0 to 100 inclusive. Values outside it throw and leave the bar as it was.
    progress.SetValue(100);
    EXPECT_EQ(progress.value(), 100);
    EXPECT_THROW(progress.SetValue(101), std::out_of_range);
    EXPECT_THROW(progress.SetValue(-1), std::out_of_range);
    // The caption is stored as given; a "%" in it is not treated as a format code.
    progress.SetCaption("Processing: 100% done.eml");
    EXPECT_EQ(progress.Caption(), "Processing: 100% done.eml");
}

// SetValue keeps QProgressBar from measuring the caption while it sets a
// value; what is painted afterwards is the bar Qt paints for that value.
TEST(ProgressDisplay, PaintsItsValueAndCaptionAsQtSetsThem) {
    // Each call builds a fresh 300×24 bar and returns the pixels Qt paints for it.
    const auto painted = [](const QString& caption, auto setValue) {
        ProgressDisplay progress;
        progress.resize(300, 24);
        progress.SetCaption(caption);
        setValue(progress);
        return progress.grab().toImage();
    };
    const auto throughSetValue = [](ProgressDisplay& progress) {
        progress.SetValue(40);
        // Repeating a value and then changing it must end on the same pixels as a single setValue
        // of 41.
        progress.SetValue(40);
        progress.SetValue(41);
    };
    const auto throughQt = [](ProgressDisplay& progress) { progress.setValue(41); };
    const QImage bar = painted("Processing: a.eml", throughSetValue);
    EXPECT_EQ(bar, painted("Processing: a.eml", throughQt));
    EXPECT_NE(bar, painted("", throughQt));  // the caption is painted
    EXPECT_NE(bar, painted("Processing: a.eml", [](ProgressDisplay&) {}));  // and the value
}

}  // namespace
}  // namespace corvina

namespace corvina {
namespace {

TEST(TimeSlicedYield, RunsTheEventLoopOncePerSlice) {
    int delivered = 0;
    QObject receiver;
    auto post = [&] {
        QMetaObject::invokeMethod(
            &receiver, [&] { ++delivered; }, Qt::QueuedConnection);
    };
    // With a long slice, a yield inside the slice returns without running the event loop, so the
    // posted call stays queued.
    const std::function<void()> yield = TimeSlicedYield(10000);
    post();
    yield();  // within the slice: returns at once
    EXPECT_EQ(delivered, 0);
    // A zero slice runs the event loop on every call. The first call delivers the call posted
    // earlier.
    const std::function<void()> always = TimeSlicedYield(0);
    always();
    EXPECT_EQ(delivered, 1);
    post();
    always();
    EXPECT_EQ(delivered, 2);
}

}  // namespace
}  // namespace corvina

namespace corvina {
namespace {

TEST(ListControl, ViewsSeeAppendedRowsOnceTheEventLoopRuns) {
    ListControl list;
    CheckModel(list);
    list.AddColumn("EML Files");
    list.resize(300, 200);
    // Appended rows reach the model's views only through the event loop, so the model's count lags
    // behind RowCount until then.
    for (int i = 0; i < 3; ++i) list.AppendRow(QString("/mail/%1.eml").arg(i));
    EXPECT_EQ(list.RowCount(), 3);  // the list's own count is at once complete
    QCoreApplication::processEvents();
    EXPECT_EQ(list.model()->rowCount(), 3);
    EXPECT_EQ(list.model()->index(2, 0).data().toString(), "/mail/2.eml");
    list.AppendRow("/mail/3.eml");
    // SelectRow flushes the pending row itself, without waiting for the event loop.
    list.SelectRow(4);  // a view operation announces pending rows first
    EXPECT_EQ(list.model()->rowCount(), 4);
    EXPECT_EQ(list.SelectedRow(), 4);
    // RowAt maps a viewport point back to a one-based row number.
    EXPECT_EQ(list.RowAt(list.visualRect(list.model()->index(0, 0)).center()), 1);
}

}  // namespace
}  // namespace corvina
