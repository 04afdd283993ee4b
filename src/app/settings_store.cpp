/*
 * Each call opens its own QSettings for the application in user scope and reads or writes one key
 * under the section group.
 */
#include "app/settings_store.h"

#include <QSettings>

namespace corvina {
namespace {

QString KeyPath(const QString& key) {
    return QString::fromLatin1(SettingsStore::kSection) + QLatin1Char('/') + key;
}

}  // namespace

QString SettingsStore::Read(const QString& key, const QString& defaultValue) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                    QString::fromLatin1(kApplication));
    return store.value(KeyPath(key), defaultValue).toString();
}

void SettingsStore::Write(const QString& key, const QString& value) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope,
                    QString::fromLatin1(kApplication));
    store.setValue(KeyPath(key), value);
    // sync pushes the change to permanent storage before Write returns.
    store.sync();
}

void SettingsStore::UseFolder(const QString& folder) {
    // This changes the path for QSettings objects made afterwards, which every Read and Write is,
    // since each makes a new one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

}  // namespace corvina
