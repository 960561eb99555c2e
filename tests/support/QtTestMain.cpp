// Test entry for suites that need a Qt application (event loop, QML engine, fonts).
#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletions);
    return RUN_ALL_TESTS();
}
