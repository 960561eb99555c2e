// Test entry of the race server's suite: a core application for the event loop and sockets.
#include <QCoreApplication>
#include <QLoggingCategory>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // The server's info lines (rooms opening and closing) would drown the test output.
    QLoggingCategory::setFilterRules(QStringLiteral("quendal.race.info=false"));
    return RUN_ALL_TESTS();
}
