#pragma once
// The view that hosts one sprite scene (SpriteScene): it fills itself with its background,
// presents the scene the first time it is shown, keeps the scene at its size, runs the scene's
// frames at the chosen rate unless paused, and lets the scene sync its nodes when the window
// renders. The frame loop runs only while the view is shown in a window. Clock and scheduler
// are the application's (AppTime), so tests run it in virtual time. Holds no scene of its own.
#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "app/scene/FrameLoop.h"

namespace quendal {

class SpriteScene;

class SpriteSceneItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
    Q_PROPERTY(int framesPerSecond READ framesPerSecond WRITE setFramesPerSecond NOTIFY framesPerSecondChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)

public:
    explicit SpriteSceneItem(QQuickItem *parent = nullptr);
    ~SpriteSceneItem() override;

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    int framesPerSecond() const { return m_loop.framesPerSecond(); }
    void setFramesPerSecond(int framesPerSecond);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &colour);

    // The scene to host (not owned; it must outlive its hosting or be replaced first).
    void setHostedScene(SpriteScene *scene);
    SpriteScene *hostedScene() const { return m_scene; }
    // Shown in a window: visible and attached.
    bool isShown() const { return m_shown; }
    // The frame loop is running.
    bool isRunning() const { return m_loop.isRunning(); }

signals:
    void pausedChanged();
    void framesPerSecondChanged();
    void backgroundColorChanged();
    // After each frame of the scene.
    void frameRan();

protected:
    // The view has been shown in a window (true) or has gone (false).
    virtual void shownChanged(bool shown) { Q_UNUSED(shown) }

    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    SpriteScene *m_scene = nullptr;
    bool m_presented = false;
    bool m_sceneReplaced = false; // the next sync starts the scene's nodes afresh
    bool m_paused = false;
    bool m_shown = false;
    QColor m_background;
    FrameLoop m_loop;

    void refresh();
    void frame();
};

} // namespace quendal
