// Test entry for suites that need a Qt application (event loop, QML engine, fonts).
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <iostream>

#include "tests/support/QmlWarnings.h"

Q_IMPORT_QML_PLUGIN(QuendalPlugin)

namespace {

// Objects a test handed to deleteLater() go before the next test starts, as they would had the
// test run alone: the sanitizer build runs many tests in one process and would otherwise find
// them at its end, and a later test could meet their signals.
class DeferredDeletions final : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quendal"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quendal"));
    // Listeners end a test in the reverse order of their appending: the deferred deletions
    // first, so that the QML messages of the objects they delete count for the test too.
    const auto warnings = quendal::testing::QmlWarnings::install();
    ::testing::UnitTest::GetInstance()->listeners().Append(warnings);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletions);
    const int failed = RUN_ALL_TESTS();
    const QStringList late = quendal::testing::QmlWarnings::takePrinted();
    if (!late.isEmpty()) {
        std::cerr << "QML warnings or errors after the last test:\n  "
                  << late.join(QStringLiteral("\n  ")).toStdString() << '\n';
        return 1;
    }
    return failed;
}
