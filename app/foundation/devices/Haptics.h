#pragma once
// Touch feedback: a light impact, the tick of a changed selection, and how something ended. The
// app makes one at start and hands it through the containers to the models that give feedback;
// QML's singleton "Haptics" is that same object. Tests hand a fake that records what was asked.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quendal {

class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The feedback that tells how something ended.
    enum class Notification { success, warning, error };
    Q_ENUM(Notification)

    // Makes `haptics` QML's singleton "Haptics" for the engines that ask for it from now on.
    static void shareWithQml(Haptics *haptics);
    // QML's singleton: the object shared with it; the engine does not own that one. Asked when
    // none was shared (or it has gone), an engine gets a device one of its own.
    static Haptics *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // A light impact at full intensity.
    Q_INVOKABLE virtual void lightImpact() = 0;
    // The tick of a changed selection.
    Q_INVOKABLE virtual void selectionChanged() = 0;
    // Something succeeded (a gate opened, a right answer), was refused (a gate blocked) or
    // failed (a wrong answer).
    Q_INVOKABLE virtual void notify(quendal::Haptics::Notification kind) = 0;

protected:
    // No default: QML would make its own singleton with it instead of asking create().
    explicit Haptics(QObject *parent) : QObject(parent) {}
};

// The device's. This platform has no haptic engine: every request is accepted and nothing is felt.
// Needs no meta-object of its own: QML reaches it through the interface's.
class DeviceHaptics final : public Haptics {
public:
    explicit DeviceHaptics(QObject *parent) : Haptics(parent) {}
    void lightImpact() override {}
    void selectionChanged() override {}
    void notify(Notification) override {}
};

} // namespace quendal
