// Form_Load, the start-up sequence, and the routines it calls.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "app/application_icon.h"
#include "app/application_title.h"
#include "app/cursor_file.h"
#include "app/form1.h"
#include "app/list_control.h"
#include "app/settings_store.h"
#include "common/file_exists.h"
#include "common/step_trap.h"

namespace corvina {

// Form_Load makes its own trap instead of going through RunCommand, so no busy guard applies, and
// a failed step is reported while the later steps still run.
void Form1::Form_Load() {
    StepTrap trap(*errorReport_, "in Quillon2021/08/31.Form1.Form_Load ");
    trap.Step(100, [&] { ApplySkin(); });
    bool hasHandFile = false;
    trap.Step(102, [&] {
        hasHandFile =
            FileExists(QFile::encodeName(applicationFolder_ + "/HAND-M.CUR").toStdString());
    });
    // If step 102 fails, hasHandFile stays false and the cursor load is skipped.
    if (hasHandFile) trap.Step(104, [&] { LoadHandPointer(); });
    trap.Step(106, [&] {
        // Read returns the empty default when the setting is absent, so the sample list is
        // recorded only while no snapshot is stored.
        if (SettingsStore::Read(QStringLiteral("Snapshot"), QString()).isEmpty())
            RecordSampleList();
    });
    trap.Step(126, [&] {
        setWindowTitle(QString::fromUtf8(kProductTitle.data(), kProductTitle.size()));
        setWindowIcon(ApplicationIcon());
        SetApplicationTitle();
    });
    trap.Step(128, [&] { fileList_->AddColumn(tr("EML Files")); });
    // 7000 twips of the list's 7800-twip width in the controls table.
    trap.Step(130, [&] { fileList_->SetFirstColumnWidthTwips(7000); });
    trap.Step(132, [&] { resultList_->AddColumn(tr("Results")); });
    trap.Step(134, [&] { resultList_->SetFirstColumnWidthTwips(7000); });
}

// The skin: "x/o.cjs" in the application folder holds a Qt style sheet. Absent
// (or not an ordinary file): the window stays plain white.
void Form1::ApplySkin() {
    const QString path = applicationFolder_ + QStringLiteral("/x/o.cjs");
    const QFileInfo info(path);
    // Returning here leaves the palette and style sheet untouched.
    if (!info.isFile()) return;
    QPalette face = palette();
    face.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    setPalette(face);
    QFile skin(path);
    // A failed open throws after the palette has already changed; skinned_ then stays false.
    if (!skin.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("Cannot load skin " + path.toStdString() + ": " +
                                 skin.errorString().toStdString());
    }
    setStyleSheet(QString::fromUtf8(skin.readAll()));
    skinned_ = true;
}

void Form1::LoadHandPointer() {
    handPointer_ = LoadCursorFile(applicationFolder_ + QStringLiteral("/HAND-M.CUR"));
    hasHandPointer_ = true;
    // Re-applying the current custom pointer makes it use the cursor just loaded.
    if (mousePointer_ == kCustomPointer) SetMousePointer(kCustomPointer);
}

void Form1::SetApplicationTitle() {
    applicationTitle_ = QString::fromStdString(ShortenedApplicationTitle(kProductTitle));
}

}  // namespace corvina
