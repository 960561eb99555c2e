#pragma once
// Whether a screen reader is running: while one is, nothing advances by itself.
#include <QObject>

namespace quendal {

class ScreenReader : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    using QObject::QObject;
    virtual bool isActive() const = 0;

    // The process-wide reader (the system's unless replaced); never null.
    static ScreenReader *current();
    // Replaces the process-wide reader for objects made afterwards (not owned; nullptr restores the
    // system's).
    static void setCurrent(ScreenReader *reader);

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

private:
    class Observer;
    Observer *m_observer;
};

// Set by hand, for tests.
class FakeScreenReader final : public ScreenReader {
    Q_OBJECT
public:
    using ScreenReader::ScreenReader;
    bool isActive() const override { return m_active; }
    void setActive(bool active)
    {
        if (active == m_active)
            return;
        m_active = active;
        emit activeChanged();
    }

private:
    bool m_active = false;
};

} // namespace quendal
