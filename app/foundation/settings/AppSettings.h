#pragma once
// The user's settings (the platform's settings store), redirectable to a file for tests.
// Every write and removal is announced through SettingsChanges.
// QSettings objects are cheap and share one in-memory state per file, so a value set through
// one is seen at once through any other; use one object per thread.
#include <memory>
#include <optional>

#include <QSettings>
#include <QString>
#include <QVariant>

namespace quendal {

class AppSettings {
public:
    // A settings object on the current store (the test file when one is set).
    static std::unique_ptr<QSettings> open();

    static QVariant value(const QString &key, const QVariant &fallback = {});
    // The value as text, or nothing when the key is absent.
    static std::optional<QString> string(const QString &key);
    static bool contains(const QString &key);
    static void setValue(const QString &key, const QVariant &value);
    static void remove(const QString &key);
    // Writes pending changes to disk (they are also written on their own shortly after).
    static void sync();

    // Redirects every later open() to an INI file; an empty path restores the platform store.
    static void setFile(const QString &iniPath);
    static QString file();
};

} // namespace quendal
