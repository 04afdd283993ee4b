// Times saving the result list from the real window on the offscreen platform:
// the list filled with ROWS generated addresses, appended checked as a run
// appends them, the save dialog answering with OUT, one click on "Save Results
// As Text File" (spaced) or "Save Results With Comma" (comma). Prints the time
// the click took and the longest time the event loop went without a turn
// meanwhile (how long the window could not answer), measured by a 1 ms timer.
// run-save-benchmark writes the same addresses, one a line, as the input of
// corvina-extract, so both write the same file.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/list_control.h"
#include "offscreen_window.h"

namespace {

// Row i's address (from 0): unique per row, the host cycling through 100 names.
QString GeneratedAddress(int row) {
    return QStringLiteral("user%1@host%2.example.com")
        .arg(row, 6, 10, QLatin1Char('0'))
        .arg(row % 100);
}

int Usage() {
    std::fprintf(stderr, "Usage: save-results-bench ROWS spaced|comma OUT\n");
    return 2;
}

// Parses a row count; -1 when it is not a whole number from 0 to 99,999,999.
int RowsArgument(const char* text) {
    char* end = nullptr;
    const long rows = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || rows < 0 || rows > 99'999'999) return -1;
    return static_cast<int>(rows);
}

}  // namespace

int main(int argc, char** argv) {
    corvina::bench::OffscreenApplication app(argc, argv);
    if (argc != 4) return Usage();
    const int rows = RowsArgument(argv[1]);
    const bool spaced = std::strcmp(argv[2], "spaced") == 0;
    if (rows < 0 || (!spaced && std::strcmp(argv[2], "comma") != 0)) return Usage();
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (QFileInfo::exists(out)) {
        // The window would ask before overwriting; the benchmark times the save alone.
        std::fprintf(stderr, "save-results-bench: %s exists already\n", argv[3]);
        return 2;
    }

    corvina::bench::OffscreenWindow window;
    window.dialogs().saveAnswers.push_back(argv[3]);
    corvina::Form1& form = window.form();
    auto& dialogs = window.dialogs();

    for (int row = 0; row < rows; ++row) form.resultList()->AppendRow(GeneratedAddress(row), true);
    QCoreApplication::processEvents();  // the view takes in the rows before the clock starts

    const corvina::bench::ClickTiming timing = corvina::bench::TimeClick(
        form.pushButton(spaced ? corvina::Control::kSaveAsText : corvina::Control::kSaveWithComma));

    const QFileInfo written(out);
    std::fprintf(stderr,
                 "%d rows, %s save %.3f s, %lld bytes, longest wait for the event loop %lld ms, "
                 "%zu messages\n",
                 form.resultList()->RowCount(), spaced ? "spaced" : "comma",
                 timing.elapsedMs / 1000.0,
                 static_cast<long long>(written.exists() ? written.size() : -1),
                 static_cast<long long>(timing.longestGapMs), dialogs.shown.size());
    for (const auto& message : dialogs.shown)
        std::fprintf(stderr, "  message: %s\n", message.text.c_str());
    return written.isFile() && dialogs.shown.empty() ? 0 : 1;
}
