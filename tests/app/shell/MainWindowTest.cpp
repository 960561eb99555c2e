#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(MainWindow, OpensPhoneSizedWindowAndRendersAFrame)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Quendal/shell/qml/Main.qml")));
    ASSERT_EQ(engine.rootObjects().size(), 1);

    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Quendal"));
    EXPECT_EQ(window->width(), 390);
    EXPECT_EQ(window->height(), 844);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QImage frame = window->grabWindow();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(390, 844) * window->devicePixelRatio());
    // The title text is drawn: the frame is not one flat colour.
    const QRgb corner = frame.pixel(1, 1);
    bool drawn = false;
    for (int y = 0; y < frame.height() && !drawn; y += 3)
        for (int x = 0; x < frame.width() && !drawn; x += 3)
            drawn = frame.pixel(x, y) != corner;
    EXPECT_TRUE(drawn);

    const QString out = QStringLiteral(QUENDAL_TEST_OUTPUT_DIR "/main-window.png");
    QDir().mkpath(QFileInfo(out).path());
    EXPECT_TRUE(frame.save(out));
}
