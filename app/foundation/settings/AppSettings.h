#pragma once
// The user's settings (the platform's settings store, or an INI file for tests).
// Every write and removal is announced by `changed(key)`.
// QSettings objects are cheap and share one in-memory state per file, so a value set through
// one is seen at once through any other; use one object per thread.
#include <memory>
#include <optional>

#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

namespace quendal {

// The app makes one at start and hands it to whatever reads or writes a setting. Its methods
// may be called from any thread; `changed` reaches receivers on other threads queued.
class AppSettings : public QObject {
    Q_OBJECT

public:
    // An empty path: the platform store.
    explicit AppSettings(QString iniPath, QObject *parent = nullptr);

    // A settings object on this store, for the calling thread.
    std::unique_ptr<QSettings> open() const;

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    // The value as text, or nothing when the key is absent.
    std::optional<QString> string(const QString &key) const;
    bool contains(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    // Writes pending changes to disk (they are also written on their own shortly after).
    void sync();

    // The INI file, or empty for the platform store.
    QString file() const { return m_file; }

signals:
    // The key just written or removed; an empty key: every key may read differently now.
    void changed(const QString &key);

private:
    const QString m_file;
};

} // namespace quendal
