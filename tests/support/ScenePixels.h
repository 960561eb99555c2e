#pragma once
// Shared by the sprite scenes' pixel tests: whether a real graphics API can draw them (they run
// under xvfb-run, see tests/CMakeLists.txt, and skip elsewhere), where a scene point lands in the
// window, colour comparison and saving what was grabbed for a look.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPointF>
#include <QQuickWindow>

#include "QuendalPaths.h"
#include "app/foundation/time/AppTime.h"
#include "app/scene/SpriteSceneItem.h"
#include "core/scene/SceneSprite.h"
#include "support/ColourChecks.h"
#include "support/VirtualSeconds.h"

namespace quendal::test {

// The shader of the scenes needs OpenGL: none with the software backend or without a display.
inline bool scenePixelsUnavailable()
{
    return qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QUICK_BACKEND") == "software";
}
#define QUENDAL_SKIP_WITHOUT_SCENE_PIXELS()                                                                  \
    if (::quendal::test::scenePixelsUnavailable())                                                           \
    GTEST_SKIP() << "needs a display with OpenGL: run under xvfb-run"

// Where a point of the scene lands in the window (the camera's zoom about its centre, y down).
inline QPointF sceneToWindow(const SceneFrame &f, double x, double y)
{
    return {f.width / 2 + (x - f.camera.x) * f.camera.zoom, f.height / 2 - (y - f.camera.y) * f.camera.zoom};
}
inline QPointF windowToScene(const SceneFrame &f, QPointF p)
{
    return {f.camera.x + (p.x() - f.width / 2) / f.camera.zoom, f.camera.y - (p.y() - f.height / 2) / f.camera.zoom};
}

inline QColor sceneColour(const SceneRgb &rgb) { return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]); }

inline std::string colourText(QColor c) { return c.name().toStdString(); }

// Grabs the window and saves it as <test output>/<folder>/<name>.png.
inline QImage grabScene(QQuickWindow &window, const QString &folder, const char *name)
{
    const QImage image = window.grabWindow();
    const QString dir = QString::fromUtf8(QUENDAL_TEST_OUTPUT_DIR) + QStringLiteral("/") + folder;
    QDir().mkpath(dir);
    image.save(dir + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    return image;
}

// A window showing one sprite scene, its frames on virtual time. The fixture of a scene's pixel
// tests: SetUp skips without OpenGL, makes the scene and calls show(); the scene must be released
// in TearDown before this one runs (the view holds it).
class ScenePixelsFixture : public ::testing::Test {
protected:
    void show(QSize size, SpriteScene *scene)
    {
        AppTime::install(clock.time);
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        item = std::make_unique<SpriteSceneItem>(window->contentItem());
        item->setSize(size);
        item->setHostedScene(scene);
        window->show();
    }
    void TearDown() override
    {
        item.reset();
        window.reset();
        AppTime::install(nullptr);
    }

    VirtualSeconds clock;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<SpriteSceneItem> item;
};

} // namespace quendal::test
