/*
 * Collects QML warnings and errors by standing in as the process's Qt message handler while one
 * object lives. The handler is static, so it finds that object through a file-level pointer that
 * the constructor sets and the destructor clears. Each message is first checked and perhaps kept,
 * then passed on to the handler that was installed before, or to Qt's own output if there is none.
 */
#include "tests/journey/QmlMessages.h"

#include <algorithm>

#include <QLatin1StringView>

namespace quendal::testing {
namespace {

QmlMessages *current = nullptr;

bool fromQml(const QMessageLogContext &context, const QString &message)
{
    const QLatin1StringView category(context.category ? context.category : "");
    return category == QLatin1StringView("qml") || category == QLatin1StringView("js") ||
           category.startsWith(QLatin1StringView("qt.qml")) || message.contains(QLatin1StringView(".qml:"));
}

} // namespace

QmlMessages::QmlMessages() : m_previous(qInstallMessageHandler(&QmlMessages::handle)) { current = this; }

QmlMessages::~QmlMessages()
{
    // Cleared before the old handler returns, so a message logged in between goes to Qt's output
    // and not into an object being destroyed.
    current = nullptr;
    qInstallMessageHandler(m_previous);
}

void QmlMessages::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (current && type != QtDebugMsg && type != QtInfoMsg && fromQml(context, message)) {
        const bool tolerated = std::any_of(current->m_tolerated.begin(), current->m_tolerated.end(),
                                           [&](const QString &text) { return message.contains(text); });
        if (!tolerated)
            current->m_messages.append(message);
    }
    if (current && current->m_previous)
        current->m_previous(type, context, message);
    else
        qt_message_output(type, context, message);
}

} // namespace quendal::testing
