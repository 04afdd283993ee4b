/*
 * Checks SettingsStore against a temporary folder set with UseFolder: unset keys give the default
 * passed in, or an empty string, and a written value is read back and appears in the .conf file
 * under its section.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace corvina {
namespace {

TEST(SettingsStore, ReadsDefaultsWritesAndKeepsValuesInSectionCorvina) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SettingsStore::UseFolder(folder.path());
    EXPECT_EQ(SettingsStore::Read("LastFolder", "none"), "none");
    // With no default given, an unset key reads as an empty string.
    EXPECT_EQ(SettingsStore::Read("Snapshot"), "");
    SettingsStore::Write("LastFolder", "/home/user/mail");
    EXPECT_EQ(SettingsStore::Read("LastFolder", "none"), "/home/user/mail");

    QFile file(folder.path() + "/Tallowmere.conf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("[Corvina]")) << text.toStdString();
    EXPECT_TRUE(text.contains("LastFolder=/home/user/mail")) << text.toStdString();
}

}  // namespace
}  // namespace corvina
