/*
 * Forwards changes of Qt's accessibility state as activeChanged, through an observer registered
 * for the object's lifetime.
 */
#include "app/foundation/devices/ScreenReader.h"

#include <QAccessible>

namespace quendal {

class SystemScreenReader::Observer final : public QAccessible::ActivationObserver {
public:
    explicit Observer(SystemScreenReader *owner)
        : m_owner(owner)
    {
    }
    // The passed state is ignored because isActive() asks Qt afresh and nothing is cached.
    void accessibilityActiveChanged(bool) override { emit m_owner->activeChanged(); }

private:
    SystemScreenReader *m_owner;
};

SystemScreenReader::SystemScreenReader(QObject *parent)
    : ScreenReader(parent)
    , m_observer(new Observer(this))
{
    QAccessible::installActivationObserver(m_observer);
}

SystemScreenReader::~SystemScreenReader()
{
    // Unregister before deleting: Qt holds the bare pointer and could otherwise call a destroyed
    // observer.
    QAccessible::removeActivationObserver(m_observer);
    delete m_observer;
}

bool SystemScreenReader::isActive() const
{
    return QAccessible::isActive();
}

SystemScreenReader *SystemScreenReader::shared()
{
    // Never deleted: objects may still watch it while the process ends.
    static SystemScreenReader *reader = new SystemScreenReader;
    return reader;
}

} // namespace quendal
