// The per-user settings store: text values under application "Tallowmere", section "Corvina".
#pragma once

#include <QString>

namespace corvina {

// Reads and writes text values of section "Corvina" of the store of application
// "Tallowmere" (QSettings native format: ~/.config/Tallowmere.conf on Linux).
class SettingsStore {
  public:
    static constexpr const char* kApplication = "Tallowmere";
    static constexpr const char* kSection = "Corvina";

    // The value of key, or defaultValue when the key is missing.
    static QString Read(const QString& key, const QString& defaultValue = QString());
    static void Write(const QString& key, const QString& value);

    // Points the user-scope store at another folder (tests use a temporary one).
    static void UseFolder(const QString& folder);
};

}  // namespace corvina
