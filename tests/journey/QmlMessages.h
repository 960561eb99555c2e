#pragma once
// Collects every warning and error the QML engine logs while it lives (a binding that fails, a
// TypeError, a property that does not exist), the known ones left out: the journey fails on the
// rest. Messages still reach the previous handler. One at a time; UI thread.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

namespace quendal::testing {

class QmlMessages {
public:
    QmlMessages();
    ~QmlMessages();
    QmlMessages(const QmlMessages &) = delete;
    QmlMessages &operator=(const QmlMessages &) = delete;

    // Messages containing `text` are not counted (a fault with a fix of its own pending).
    void tolerate(const QString &text) { m_tolerated.append(text); }
    // The counted messages so far.
    QStringList messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler m_previous = nullptr;
    QStringList m_tolerated;
    QStringList m_messages;
};

} // namespace quendal::testing
