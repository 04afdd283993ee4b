// The system clipboard on the offscreen platform.
#include "app/system_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "output/table_rows.h"

namespace corvina {
namespace {

TEST(SystemClipboard, HoldsTheCopiedRowsAsPlainText) {
    QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
    SystemClipboard clipboard;
    CopyListviewToClipboard(ResultRows({"ann@x.org", "bob@x.org", "cy@x.org"}), clipboard);
    // A CRLF follows every row, including the last.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ann@x.org\r\nbob@x.org\r\ncy@x.org\r\n");

    // An empty list leaves what was there.
    CopyListviewToClipboard(ResultRows({}), clipboard);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ann@x.org\r\nbob@x.org\r\ncy@x.org\r\n");

    // Clear reports success and leaves the clipboard text empty.
    EXPECT_TRUE(clipboard.Clear());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

TEST(SystemClipboard, OtherFormatsAreStoredUnderTheirNumber) {
    SystemClipboard clipboard;
    // Format 13 is read back as text decoded from UTF-8.
    EXPECT_TRUE(SetClipboardText(clipboard, "caf\xC3\xA9", 13));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xC3\xA9"));
    // Any other format number goes under a MIME type built from it, e.g. 49161 becomes
    // "application/x-clipboard-format-49161".
    EXPECT_TRUE(SetClipboardText(clipboard, "data", 49161));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data("application/x-clipboard-format-49161"), "data");
}

}  // namespace
}  // namespace corvina
