/*
 * Gives the process one screen reader: the replacement while it lives, else a system reader made
 * at first use. The system reader registers an observer with Qt and turns its callback into
 * activeChanged().
 */
#include "app/shell/ScreenReader.h"

#include <QAccessible>
#include <QPointer>

namespace quendal {

class SystemScreenReader::Observer final : public QAccessible::ActivationObserver {
public:
    explicit Observer(SystemScreenReader *owner)
        : m_owner(owner)
    {
    }
    // The flag is dropped because listeners ask isActive(), which reads the state from Qt.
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
    // Must come before the delete: Qt holds the bare pointer and would call into freed memory.
    QAccessible::removeActivationObserver(m_observer);
    delete m_observer;
}

bool SystemScreenReader::isActive() const
{
    return QAccessible::isActive();
}

namespace {

SystemScreenReader *systemReader()
{
    // Never deleted, so no static destructor runs it down at exit.
    static SystemScreenReader *reader = new SystemScreenReader;
    return reader;
}

QPointer<ScreenReader> &replacement()
{
    static QPointer<ScreenReader> reader;
    return reader;
}

} // namespace

ScreenReader *ScreenReader::current()
{
    if (replacement())
        return replacement();
    return systemReader();
}

void ScreenReader::setCurrent(ScreenReader *reader)
{
    replacement() = reader;
}

} // namespace quendal
