#pragma once
// Whether a screen reader is running: while one is, nothing advances by itself.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class ScreenReader : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    using QObject::QObject;
    virtual bool isActive() const = 0;

signals:
    void activeChanged();
};

// Follows Qt's accessibility state: active while an assistive client is attached.
class SystemScreenReader final : public ScreenReader {
    Q_OBJECT
public:
    explicit SystemScreenReader(QObject *parent = nullptr);
    ~SystemScreenReader() override;
    bool isActive() const override;

    // Qt keeps one accessibility state per process, so one reader follows it for everyone.
    static SystemScreenReader *shared();

private:
    class Observer;
    Observer *m_observer;
};

} // namespace quendal
