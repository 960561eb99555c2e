// The test main's QML message check: which logged messages count as QML's (each as Qt 6.4 logs
// it), and a message a test expects taken instead of failing the test.
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/QmlWarnings.h"

using namespace quendal::testing;

TEST(QmlWarnings, TheEnginesWarningsAndScriptsCountAndTheAppsOwnLogDoesNot)
{
    struct Case {
        QtMsgType type;
        const char *file;
        const char *category;
        const char *message;
        bool qml;
    };
    // Only warnings and worse count: console.log from a .qml file does not. A .qml or .js source
    // or a qt.qml category marks a message as QML's. Where neither is given, the text has to tell:
    // "QQmlComponent:" and "<Unknown File>:" count, a QIODevice warning in the same default
    // category does not.
    const Case cases[] = {
        {QtWarningMsg, "qrc:/Quendal/lessons/LessonMicDock.qml", "default",
         "qrc:/Quendal/lessons/LessonMicDock.qml:18: TypeError: Cannot read property 'mic' of null", true},
        {QtWarningMsg, "qrc:/Quendal/exercises/GrammarTopicPage.qml", "default",
         "qrc:/Quendal/exercises/GrammarTopicPage.qml:30:5: QML BoundLoader: Binding loop detected for property \"active\"", true},
        {QtWarningMsg, "qrc:/Quendal/ui/BoundLoader.qml", "qml", "item not made: …", true}, // console.warn
        {QtCriticalMsg, "qrc:/Quendal/ui/Sheet.js", "js", "no sheet", true},
        {QtWarningMsg, nullptr, "default", "QQmlComponent: Component is not ready", true},
        {QtWarningMsg, nullptr, "default", "<Unknown File>: Can't assign to existing role 'text'", true},
        {QtWarningMsg, nullptr, "qt.qml.typeresolution", "Cannot resolve type", true},
        {QtDebugMsg, "qrc:/Quendal/ui/BoundLoader.qml", "qml", "made", false}, // console.log
        {QtInfoMsg, nullptr, "qt.qml.binding.removal", "Overwriting binding on property", false},
        {QtWarningMsg, nullptr, "app", "W voice: no recording for «…» (voices 0) → system voice", false},
        {QtWarningMsg, "app/ui/Symbols.cpp", "default", "symbols: no icon for no.such.symbol", false},
        {QtWarningMsg, nullptr, "default", "QIODevice::write (QTcpSocket): device not open", false},
    };
    for (const Case &c : cases) {
        // The line number 7 is arbitrary. The context keeps the bare pointers, so the texts must
        // outlive it, as these literals do.
        const QMessageLogContext context(c.file, c.file ? 7 : 0, nullptr, c.category);
        EXPECT_EQ(isQmlMessage(c.type, context, QString::fromUtf8(c.message)), c.qml) << c.message;
    }
}

TEST(QmlWarnings, AnExpectedMessageIsTakenInsteadOfFailingTheTest)
{
    {
        // Has to exist before create(), because the binding is evaluated and the warning logged
        // during that call.
        ExpectedMessages expected{QStringLiteral("TypeError")};
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // Reading width of the null property throws in the fourth line of this source, hence
        // "Probe.qml:4:" below. A failed binding is only a warning, so the item is still made.
        component.setData("import QtQuick\nItem {\n    property QtObject gone: null\n    width: gone.width\n}\n",
                          QUrl(QStringLiteral("qrc:/probe/Probe.qml")));
        // The caller owns the created object. Declared after the engine, it is destroyed before
        // it.
        const std::unique_ptr<QObject> made(component.create());
        ASSERT_NE(made, nullptr) << component.errorString().toStdString();
        // Stops the test here if nothing was caught, since seen()[0] is read next.
        ASSERT_EQ(expected.seen().size(), 1);
        EXPECT_TRUE(expected.seen()[0].startsWith(QStringLiteral("qrc:/probe/Probe.qml:4:")) &&
                    expected.seen()[0].contains(QStringLiteral("TypeError: Cannot read property 'width' of null")))
            << expected.seen()[0].toStdString();
    }
    // Runs after the block has ended, so a message logged while the item and the engine were
    // destroyed would show up here too.
    EXPECT_EQ(QmlWarnings::takePrinted(), QStringList{}) << "nothing left for the test's end";
}
