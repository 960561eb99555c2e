#pragma once
// Every warning or error of QML fails the test that printed it: a TypeError in a binding, a
// binding loop, an unset required property, console.warn. The shared test main installs the
// message handler and the listener; the listener fails a test after it ends, naming each message
// it printed (objects the test left for deleteLater() are gone by then, and theirs count too).
//
// A test that provokes a message on purpose says so for its length:
//   ExpectedMessages expected{"symbols: no icon for"};
// takes the messages containing that text, QML or not, instead of printing them, and fails the
// test when none came.
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

#include <gtest/gtest.h>

namespace quendal::testing {

// Whether a logged message comes from the QML engine or a script it runs.
bool isQmlMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

class QmlWarnings final : public ::testing::EmptyTestEventListener {
public:
    // Installs the message handler; the caller appends the returned listener to gtest's.
    static QmlWarnings *install();
    // The QML messages printed since the last test's end, taken: a test reports those printed
    // while it ran (or before it, outside any test); the main reports those after the last.
    static QStringList takePrinted();

    void OnTestEnd(const ::testing::TestInfo &) override;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
};

class ExpectedMessages {
public:
    explicit ExpectedMessages(QString text);
    ~ExpectedMessages();
    ExpectedMessages(const ExpectedMessages &) = delete;
    ExpectedMessages &operator=(const ExpectedMessages &) = delete;

    // The messages taken so far, in order.
    QStringList seen() const;

private:
    friend class QmlWarnings;
    QString m_text;
    QStringList m_seen;
};

} // namespace quendal::testing
