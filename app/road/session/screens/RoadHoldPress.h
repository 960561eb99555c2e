#pragma once
// The press of the hold-to-talk button: however the touch reports its state, every press gives
// exactly one `pressed` when it begins and one `released` when it ends. UI thread.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class RoadHoldPress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressing READ pressing NOTIFY pressingChanged FINAL)

public:
    using QObject::QObject;

    bool pressing() const { return m_pressing; }
    // The touch's pressing state as the gesture reports it, repeats included.
    Q_INVOKABLE void setPressing(bool pressing);

signals:
    void pressingChanged();
    void pressed();
    void released();

private:
    bool m_pressing = false;
};

} // namespace quendal
