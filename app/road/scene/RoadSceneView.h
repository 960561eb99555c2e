#pragma once
// The view of the sound road's scene. It keeps one scene in its create-once box, condenses the
// game into a snapshot whenever the game or an input changes and hands the scene only snapshots
// that differ, and runs the scene's frames only while something moves: always while the car
// drives, a gate listens or a message shows; for 0.9 s after each change while the road waits
// or is paused, and from 3 s after the finish; a preview at 30 frames per second while shown.
// To accessibility it is one picture named by `accessibleLabel`. UI thread; AppTime's scheduler.
#include <functional>
#include <memory>

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/Scheduler.h"
#include "app/road/model/RoadGame.h"
#include "app/scene/Once.h"
#include "app/road/scene/RoadSceneTarget.h"
#include "app/scene/SpriteSceneItem.h"
#include "core/road/RoadSceneState.h"

namespace quendal {

class AppSettings;
class RoadArt;

class RoadSceneView : public quendal::SpriteSceneItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::RoadGame *game READ game WRITE setGame NOTIFY gameChanged)
    Q_PROPERTY(double micLevel READ micLevel WRITE setMicLevel NOTIFY micLevelChanged)
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY topInsetChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY bottomInsetChanged)
    Q_PROPERTY(bool previewOnly READ previewOnly WRITE setPreviewOnly NOTIFY previewOnlyChanged)
    // The setting "roadTranslation": "always", "afterAnswer" or "never".
    Q_PROPERTY(QString translationDisplay READ translationDisplayText WRITE setTranslationDisplay NOTIFY translationDisplayChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY accessibleLabelChanged)
    // The code of the learning language whose gates the scene draws ("de", "en", "fa"). The
    // scene is made once it is known; a code that names no language leaves the view empty.
    Q_PROPERTY(QString learnLanguage READ learnLanguage WRITE setLearnLanguage NOTIFY learnLanguageChanged)
    // The settings store (AppSettings) whose "driverSprite" names the driver the scene shows,
    // read when the scene is made: not before the store is known.
    Q_PROPERTY(QObject *settings READ settingsObject WRITE setSettingsObject NOTIFY settingsChanged)

public:
    // `driver`: the driver picture (RoadFrameModel::driverNumber()).
    using SceneFactory =
        std::function<std::unique_ptr<RoadSceneTarget>(QSizeF size, RoadArt &art, LearnLanguage language, int driver)>;
    // The size a new scene starts with, before it follows the view.
    static constexpr double kSceneWidth = 390;
    static constexpr double kSceneHeight = 600;
    static constexpr std::chrono::milliseconds kWakeWindow{900};
    static constexpr std::chrono::milliseconds kFinishSettle{3000};

    // Whether and how fast the frame loop runs.
    struct Pace {
        bool paused = false;
        int framesPerSecond = 60;
        bool operator==(const Pace &) const = default;
    };
    static Pace pace(bool previewOnly, bool onScreen, RoadPhase phase, bool awake, bool finishSettled);
    // "Sound road scene, gate 1 of 10: Haus", in the interface language.
    static QString label(const RoadLevel &level, int index);

    // The scene maker of views that are given none (the road scene unless replaced).
    static void setDefaultSceneFactory(SceneFactory factory);

    explicit RoadSceneView(QQuickItem *parent = nullptr);
    ~RoadSceneView() override;

    void setSceneFactory(SceneFactory factory) { m_factory = std::move(factory); }
    // The scene of this view: created on first use and kept in the box; none without a factory
    // or before the learning language and the settings store are known.
    RoadSceneTarget *scene();
    Once<RoadSceneTarget> &box() { return m_box; }

    RoadGame *game() const { return m_game; }
    void setGame(RoadGame *game);
    double micLevel() const { return m_micLevel; }
    void setMicLevel(double level);
    double topInset() const { return m_topInset; }
    void setTopInset(double inset);
    double bottomInset() const { return m_bottomInset; }
    void setBottomInset(double inset);
    bool previewOnly() const { return m_previewOnly; }
    void setPreviewOnly(bool preview);
    RoadSceneState::TranslationDisplay translationDisplay() const { return m_translation; }
    QString translationDisplayText() const;
    void setTranslationDisplay(const QString &setting);
    QString accessibleLabel() const { return m_label; }
    QString learnLanguage() const { return m_language ? m_language->rawValue() : QString(); }
    // Set once: a scene already made keeps the gates it was made with.
    void setLearnLanguage(const QString &code);
    // Set once: a scene already made keeps the driver it was made with.
    void setSettings(AppSettings *settings);

    // The view's own state, for tests.
    bool isAwake() const { return m_awake; }
    bool isFinishSettled() const { return m_finishSettled; }
    const RoadSceneState &snapshot() const { return m_snapshot; }

signals:
    void gameChanged();
    void micLevelChanged();
    void topInsetChanged();
    void bottomInsetChanged();
    void previewOnlyChanged();
    void translationDisplayChanged();
    void accessibleLabelChanged();
    void learnLanguageChanged();
    void settingsChanged();

protected:
    void shownChanged(bool shown) override;

private:
    Once<RoadSceneTarget> m_box;
    SceneFactory m_factory;
    QPointer<RoadGame> m_game;
    QMetaObject::Connection m_gameConnection;
    double m_micLevel = 0;
    double m_topInset = 0;
    double m_bottomInset = 0;
    bool m_previewOnly = false;
    RoadSceneState::TranslationDisplay m_translation = RoadSceneState::TranslationDisplay::always;
    QString m_label;
    std::optional<LearnLanguage> m_language;
    QPointer<AppSettings> m_settings;

    RoadSceneState m_snapshot;
    bool m_finishSettled = false;
    bool m_awake = true;
    bool m_onScreen = false;
    std::optional<bool> m_watchedFinish; // the finish task's identity while it runs
    ScheduledJob m_wakeJob;
    ScheduledJob m_settleJob;

    QObject *settingsObject() const;
    void setSettingsObject(QObject *settings);
    // A scene appears now if the view was shown before all it needs was known.
    void appearIfReady();
    void evaluate();
    // Stores a new inset; on screen the scene hears of it and wakes. False when unchanged.
    bool changeInset(double &field, double inset, void (RoadSceneTarget::*apply)(double));
    void wake();
    void watchFinish(bool restart);
    void applyPace();
};

} // namespace quendal
