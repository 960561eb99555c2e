#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "app/shell/ManualClock.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/Theme.h"
#include "app/shell/TickSource.h"
#include "ShellTestSupport.h"

using namespace quendal;
using quendal::test::findItem;

namespace {

class ControlGallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        setTickSourceFactory(clock.factory());
        ShellSettings::instance()->setAppearance(Appearance::light);
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.load(QUrl::fromLocalFile(QStringLiteral(QUENDAL_SOURCE_DIR "/tests/app/shell/ControlGallery.qml")));
        ASSERT_EQ(engine.rootObjects().size(), 1);
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override
    {
        setTickSourceFactory({});
        ShellSettings::instance()->setAppearance(Appearance::system);
    }

    QImage grab(const QString &name)
    {
        const QImage frame = window->grabWindow();
        const QString out = QStringLiteral(QUENDAL_TEST_OUTPUT_DIR "/shell/") + name + QStringLiteral(".png");
        QDir().mkpath(QFileInfo(out).path());
        EXPECT_TRUE(frame.save(out));
        return frame;
    }

    ManualClock clock;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

TEST_F(ControlGallery, RendersInLightAndDark)
{
    clock.advance(0.9);
    const QImage light = grab(QStringLiteral("gallery-light"));
    ShellSettings::instance()->setAppearance(Appearance::dark);
    const QImage dark = grab(QStringLiteral("gallery-dark"));
    EXPECT_NE(light, dark);
}

} // namespace
