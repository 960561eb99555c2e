#pragma once
// Touch feedback. This platform has no haptic engine, so an impact or a notification is only
// counted; the counts let tests see that a control asked for one, and when.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendal {

class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int lightImpacts READ lightImpacts NOTIFY lightImpactsChanged)
    Q_PROPERTY(int selectionChanges READ selectionChanges NOTIFY selectionChangesChanged)
    Q_PROPERTY(int successNotifications READ successNotifications NOTIFY notificationsChanged)
    Q_PROPERTY(int warningNotifications READ warningNotifications NOTIFY notificationsChanged)
    Q_PROPERTY(int errorNotifications READ errorNotifications NOTIFY notificationsChanged)

public:
    // The feedback that tells how something ended.
    enum class Notification { success, warning, error };
    Q_ENUM(Notification)

    static Haptics *instance();
    static Haptics *create(QQmlEngine *, QJSEngine *);

    // A light impact at full intensity.
    Q_INVOKABLE void lightImpact();
    int lightImpacts() const { return m_lightImpacts; }
    // The tick of a changed selection.
    Q_INVOKABLE void selectionChanged();
    int selectionChanges() const { return m_selectionChanges; }
    // Something succeeded (a gate opened, a right answer), was refused (a gate blocked) or
    // failed (a wrong answer).
    Q_INVOKABLE void notify(quendal::Haptics::Notification kind);
    int successNotifications() const { return m_successNotifications; }
    int warningNotifications() const { return m_warningNotifications; }
    int errorNotifications() const { return m_errorNotifications; }

signals:
    void lightImpactsChanged();
    void selectionChangesChanged();
    void notificationsChanged();

private:
    Haptics() = default;
    int m_lightImpacts = 0;
    int m_selectionChanges = 0;
    int m_successNotifications = 0;
    int m_warningNotifications = 0;
    int m_errorNotifications = 0;
};

} // namespace quendal
