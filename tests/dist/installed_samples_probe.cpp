// Starts a corvina program offscreen with an empty settings store and prints
// the sample files it recorded at its first start, one path a line: the
// samples the program found where it was installed. Exit status 0 once the
// program recorded its list and was still running, 1 otherwise.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <string>

#include "app/sample_files.h"
#include "app/settings_store.h"
#include "common/scramble.h"

namespace {

constexpr int kPatienceMs = 30000;
const QString kMissing = QStringLiteral("<missing>");

int Fail(const char* message) {
    std::fprintf(stderr, "installed-samples-probe: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2) return Fail("usage: installed-samples-probe PROGRAM");
    QTemporaryDir home;
    if (!home.isValid()) return Fail("no temporary folder");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(argv[1]), {});
    if (!program.waitForStarted()) return Fail("the program did not start");

    corvina::SettingsStore::UseFolder(home.path());
    QElapsedTimer waited;
    waited.start();
    QString stored = kMissing;
    while (stored == kMissing && waited.elapsed() < kPatienceMs &&
           program.state() == QProcess::Running) {
        QThread::msleep(100);
        stored = corvina::SettingsStore::Read(QStringLiteral("Snapshot"), kMissing);
    }
    const bool running = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(5000)) program.kill();
    if (stored == kMissing) return Fail("the program recorded no sample list");
    if (!running) return Fail("the program ended on its own");

    const std::string plain =
        corvina::UnscrambleText(corvina::SnapshotBytes(stored), corvina::kSampleListKey);
    for (const std::string& path : corvina::SplitSampleList(plain))
        std::printf("%s\n", path.c_str());
    return 0;
}
