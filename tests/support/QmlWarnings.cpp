#include "tests/support/QmlWarnings.h"

#include <mutex>
#include <utility>
#include <vector>

#include <QLatin1StringView>
#include <QMap>
#include <QRegularExpression>

namespace quendal::testing {
namespace {

// Messages arrive on any thread (a worker script, the render thread): everything below is
// guarded by one mutex, and no gtest call is made under it.
struct State {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    QStringList printed;                      // QML messages not yet reported by a test's end
    std::vector<ExpectedMessages *> expected; // innermost last
};

State &state()
{
    static State s;
    return s;
}

// The message as it should read in a failure: with its QML file and line when the text lacks them.
QString located(const QMessageLogContext &context, const QString &message)
{
    if (!context.file || message.contains(QLatin1StringView(context.file)))
        return message;
    return QStringLiteral("%1:%2: %3").arg(QLatin1StringView(context.file)).arg(context.line).arg(message);
}

} // namespace

bool isQmlMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QLatin1StringView file(context.file ? context.file : "");
    if (file.endsWith(QLatin1StringView(".qml")) || file.endsWith(QLatin1StringView(".js")) ||
        file.endsWith(QLatin1StringView(".mjs")))
        return true;
    const QLatin1StringView category(context.category ? context.category : "");
    if (category == QLatin1StringView("qml") || category == QLatin1StringView("js") ||
        category.startsWith(QLatin1StringView("qt.qml")))
        return true;
    // The engine's own words, for messages logged without a QML file in their context.
    static const QRegularExpression engine(QStringLiteral(
        R"(\.qml:\d|^QML |^QQml\w*:|^<Unknown File>|\b(TypeError|ReferenceError|SyntaxError|RangeError)\b|)"
        R"(Binding loop detected|[Rr]equired property)"));
    return engine.match(message).hasMatch();
}

void QmlWarnings::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler previous = nullptr;
    {
        State &s = state();
        std::lock_guard lock(s.mutex);
        for (auto it = s.expected.rbegin(); it != s.expected.rend(); ++it)
            if (message.contains((*it)->m_text)) {
                (*it)->m_seen.append(message);
                return;
            }
        if (isQmlMessage(type, context, message))
            s.printed.append(located(context, message));
        previous = s.previous;
    }
    if (previous)
        previous(type, context, message);
    else
        qt_message_output(type, context, message);
}

QmlWarnings *QmlWarnings::install()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.previous = qInstallMessageHandler(&QmlWarnings::handle);
    return new QmlWarnings;
}

QStringList QmlWarnings::takePrinted()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.printed, {});
}

void QmlWarnings::OnTestEnd(const ::testing::TestInfo &)
{
    // Each distinct message once, with how often it came: a failing delegate repeats itself.
    QMap<QString, int> counts;
    QStringList order;
    for (const QString &message : takePrinted())
        if (counts[message]++ == 0)
            order.append(message);
    if (order.isEmpty())
        return;
    QString report;
    for (const QString &message : order)
        report += QStringLiteral("\n  %1x %2").arg(counts[message]).arg(message);
    ADD_FAILURE() << "QML warnings or errors were printed:" << report.toStdString();
}

ExpectedMessages::ExpectedMessages(QString text) : m_text(std::move(text))
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    s.expected.push_back(this);
}

ExpectedMessages::~ExpectedMessages()
{
    QStringList seen;
    {
        State &s = state();
        std::lock_guard lock(s.mutex);
        std::erase(s.expected, this);
        seen = m_seen;
    }
    EXPECT_FALSE(seen.isEmpty()) << "no message containing \"" << m_text.toStdString() << "\" came";
}

QStringList ExpectedMessages::seen() const
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return m_seen;
}

} // namespace quendal::testing
