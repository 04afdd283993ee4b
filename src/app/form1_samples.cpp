// The sample files: recording the sample list at first start and
// "Load Sample/Example Files" (PushButton7_Click).
#include <QFile>
#include <QFileInfo>

#include "app/form1.h"
#include "app/list_control.h"
#include "app/sample_files.h"
#include "app/settings_store.h"
#include "common/file_exists.h"
#include "common/scramble.h"
#include "common/step_trap.h"

namespace corvina {

std::string Form1::SampleFolder() const {
    return SampleFolderOf(Files(), QFile::encodeName(applicationFolder_).toStdString(),
                          QFile::encodeName(installedSampleFolder_).toStdString());
}

// Records which files the sample folder holds now, scrambled, as "Snapshot"
// (stored also when there are none, so the next start looks again).
void Form1::RecordSampleList() {
    const std::string plain = SampleListOf(Files(), SampleFolder());
    const std::string scrambled = ScrambleText(plain, kSampleListKey, [this] { Yield(); });
    SettingsStore::Write(QString::fromLatin1(kSnapshotSetting), SnapshotText(scrambled));
}

void Form1::PushButton7_Click() {
    RunCommand("in Quillon2021/08/31.Form1.PushButton7_Click ",
               [this](StepTrap& trap) { trap.Step(100, [&] { LoadSampleFiles(*fileList_); }); });
}

// Lists every recorded sample file that still exists and is not listed yet,
// then offers to show the sample folder. The question is asked every time.
void Form1::LoadSampleFiles(ListControl& list) {
    const QString stored = SettingsStore::Read(QString::fromLatin1(kSnapshotSetting), QString());
    const std::string plain =
        UnscrambleText(SnapshotBytes(stored), kSampleListKey, [this] { Yield(); });
    for (const std::string& path : SplitSampleList(plain)) {
        const QString text = QFile::decodeName(QByteArray::fromStdString(path));
        if (FileExists(path) && !ListContainsText(list, text.toStdString())) list.AppendRow(text);
    }
    const MessageAnswer answer =
        ShowMessage(std::string(kOpenSamplesQuestion), MessageButtons::kYesNo, MessageIcon::kNone);
    if (answer != MessageAnswer::kYes) return;
    // The folder where the program is now, which need not be where the list
    // was recorded. A missing folder shows nothing.
    const QString folder = QFile::decodeName(QByteArray::fromStdString(SampleFolder())) + '/';
    if (QFileInfo(folder).isDir()) dialogs_->OpenFolderInFileManager(folder.toStdString());
}

}  // namespace corvina
