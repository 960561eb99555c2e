#pragma once
// Tells the user-interface thread which setting was just written or removed through AppSettings,
// so a screen bound to a key follows writes made anywhere else in the application.
#include <QObject>
#include <QString>

namespace quendal {

class SettingsChanges : public QObject {
    Q_OBJECT

public:
    // The process's one notifier, living on the application's main thread.
    static SettingsChanges *instance();

    // Sends `changed(key)`; receivers on other threads get it queued. An empty key: the whole
    // store was swapped, every key may have changed.
    static void notify(const QString &key);

signals:
    void changed(const QString &key);

private:
    SettingsChanges() = default;
};

} // namespace quendal
