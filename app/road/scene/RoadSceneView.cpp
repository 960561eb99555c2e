/*
 * Turns changes of the game and of the view's inputs into snapshots for the scene, and decides
 * when frames run. Setters that affect the snapshot go through evaluate(), which compares the new
 * one with the last, passes on a difference while on screen and wakes the loop. Two delayed jobs,
 * one for the wake window and one for the finish, flip the flags that pace() reads, and
 * applyPace() passes its answer to the base item. Whatever changes one of those flags or inputs
 * must therefore be followed by applyPace(). While the view is hidden, values are only stored;
 * shownChanged() delivers them.
 */
#include "app/road/scene/RoadSceneView.h"

#include <algorithm>

#include <QAccessible>
#include <QCoreApplication>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/time/AppTime.h"
#include "app/road/scene/RoadArt.h"
#include "app/road/scene/RoadScene.h"
#include "app/road/scene/RoadSceneAccessible.h"
#include "core/road/RoadFrameModel.h"

namespace quendal {

namespace {

// Views copy this factory in their constructor, so replacing it affects later views and leaves
// existing ones as they are.
RoadSceneView::SceneFactory &defaultFactory()
{
    static RoadSceneView::SceneFactory factory = [](QSizeF size, RoadArt &art, LearnLanguage language,
                                                    int driver) -> std::unique_ptr<RoadSceneTarget> {
        return std::make_unique<RoadScene>(size, art, language, driver);
    };
    return factory;
}

} // namespace

// The order of the tests matters: a preview ignores the phase, and a waiting or paused road
// ignores finishSettled. For example, a finished road that has settled and whose last change was a
// second ago is no longer awake and gets {true, 60}; before it settles it gets {false, 60}, awake
// or not.
RoadSceneView::Pace RoadSceneView::pace(bool previewOnly, bool onScreen, RoadPhase phase, bool awake, bool finishSettled)
{
    if (previewOnly)
        return {!onScreen, 30};
    if (phase == RoadPhase::paused || phase == RoadPhase::waiting)
        return {!awake, 60};
    if (!finishSettled)
        return {false, 60};
    return {!awake, 60};
}

QString RoadSceneView::label(const RoadLevel &level, int index)
{
    const int gateCount = int(level.words.size());
    if (gateCount == 0)
        return QCoreApplication::translate("RoadSceneView", "Sound road scene");
    const std::string &word = level.words[std::size_t(std::clamp(index, 0, gateCount - 1))];
    // The word is filled in last, so a percent sign and digit inside it cannot be taken for a
    // placeholder by a later arg().
    return QCoreApplication::translate("RoadSceneView", "Sound road scene, gate %1 of %2: %3")
        .arg(index + 1)
        .arg(gateCount)
        .arg(QString::fromStdString(word));
}

void RoadSceneView::setDefaultSceneFactory(SceneFactory factory)
{
    defaultFactory() = std::move(factory);
}

RoadSceneView::RoadSceneView(QQuickItem *parent) : SpriteSceneItem(parent), m_factory(defaultFactory())
{
    // The static makes the first view install the factory and the later ones skip it; otherwise it
    // would be registered once per view.
    static const bool accessible = [] {
        QAccessible::installFactory(roadSceneAccessible);
        return true;
    }();
    Q_UNUSED(accessible)
    setBackgroundColor(QColor::fromRgbF(0.16f, 0.11f, 0.31f));
    applyPace();
}

RoadSceneView::~RoadSceneView()
{
    // The host must not keep a pointer into the box while it goes.
    setHostedScene(nullptr);
}

RoadSceneTarget *RoadSceneView::scene()
{
    (void)m_box.generation(); // readers depend on the box
    // While the factory, the language or the store is missing, nothing is stored and null is
    // returned, so a later call tries again. Callers must expect null.
    if (!m_box.stored && m_factory && m_language && m_settings) {
        // The driver is chosen in the settings; read when the scene is made, as it is first shown.
        bool ok = false;
        // `ok` separates a stored 0 from a value that is missing or not a number; the latter goes
        // to driverNumber() as no choice at all.
        const long long stored = m_settings->value(QStringLiteral("driverSprite")).toLongLong(&ok);
        const int driver = RoadFrameModel::driverNumber(ok ? std::optional<long long>(stored) : std::nullopt);
        m_box.stored = m_factory(QSizeF(kSceneWidth, kSceneHeight), RoadArt::shared(), *m_language, driver);
    }
    return m_box.stored.get();
}

void RoadSceneView::setLearnLanguage(const QString &code)
{
    const std::optional<LearnLanguage> language = LearnLanguage::fromRaw(code);
    if (language == m_language)
        return;
    m_language = language;
    // The scene is made before the signal goes out, so listeners already find it.
    appearIfReady();
    emit learnLanguageChanged();
}

void RoadSceneView::setSettings(AppSettings *settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    appearIfReady();
    emit settingsChanged();
}

QObject *RoadSceneView::settingsObject() const { return m_settings; }

void RoadSceneView::setSettingsObject(QObject *settings) { setSettings(qobject_cast<AppSettings *>(settings)); }

// Runs the whole of shownChanged(true) again rather than just making the scene, because a new
// scene also needs hosting, the current snapshot and both insets.
void RoadSceneView::appearIfReady()
{
    // Shown before the language or the store came: the scene appears now.
    if (m_onScreen && !m_box.stored)
        shownChanged(true);
}

void RoadSceneView::setGame(RoadGame *game)
{
    if (game == m_game)
        return;
    // The old game's connection goes first, or its later changes would still run evaluate() for
    // the new game.
    disconnect(m_gameConnection);
    m_game = game;
    if (game)
        m_gameConnection = connect(game, &RoadGame::changed, this, &RoadSceneView::evaluate);
    evaluate();
    emit gameChanged();
}

void RoadSceneView::setMicLevel(double level)
{
    if (level == m_micLevel)
        return;
    m_micLevel = level;
    evaluate();
    emit micLevelChanged();
}

void RoadSceneView::setTopInset(double inset)
{
    if (changeInset(m_topInset, inset, &RoadSceneTarget::setTopInset))
        emit topInsetChanged();
}

void RoadSceneView::setBottomInset(double inset)
{
    if (changeInset(m_bottomInset, inset, &RoadSceneTarget::setBottomInset))
        emit bottomInsetChanged();
}

bool RoadSceneView::changeInset(double &field, double inset, void (RoadSceneTarget::*apply)(double))
{
    if (inset == field)
        return false;
    field = inset;
    // Off screen the stored field is enough, since shownChanged() applies both insets when the
    // view appears.
    if (m_onScreen) {
        if (RoadSceneTarget *s = scene())
            (s->*apply)(inset);
        wake();
    }
    return true;
}

void RoadSceneView::setPreviewOnly(bool preview)
{
    if (preview == m_previewOnly)
        return;
    m_previewOnly = preview;
    evaluate();
    emit previewOnlyChanged();
}

QString RoadSceneView::translationDisplayText() const
{
    const std::string_view raw = rawValue(m_translation);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

void RoadSceneView::setTranslationDisplay(const QString &setting)
{
    const auto display = translationDisplayFromSetting(setting.toStdString());
    if (display == m_translation)
        return;
    m_translation = display;
    evaluate();
    emit translationDisplayChanged();
}

void RoadSceneView::evaluate()
{
    const RoadSceneState snapshot =
        m_game ? RoadSceneState(m_game->run(), m_micLevel, m_previewOnly, m_translation) : RoadSceneState{};
    const bool changed = snapshot != m_snapshot;
    m_snapshot = snapshot;
    // An equal snapshot neither reaches the scene nor reopens the wake window, so repeated signals
    // that change nothing do not keep a paused road running. m_snapshot is already replaced here
    // because the finish watch and applyPace() below read its phase.
    if (changed && m_onScreen) {
        if (RoadSceneTarget *s = scene())
            s->setState(m_snapshot);
        wake();
    }
    if (m_onScreen)
        watchFinish(false);
    const QString label = m_game ? RoadSceneView::label(m_game->level(), m_game->index()) : QString();
    if (label != m_label) {
        m_label = label;
        // The event is built only while an assistive client listens; the property's signal goes
        // out in either case.
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        emit accessibleLabelChanged();
    }
    applyPace();
}

void RoadSceneView::shownChanged(bool shown)
{
    m_onScreen = shown;
    if (shown) {
        RoadSceneTarget *s = scene();
        // Null is hosted here while the scene cannot be made yet; appearIfReady() repeats the call
        // when a missing part arrives.
        setHostedScene(s);
        if (s) {
            s->setState(m_snapshot);
            s->setBottomInset(m_bottomInset);
            s->setTopInset(m_topInset);
        }
        wake();
        // Restarts the finish watch even if the phase is the same as before. m_finishSettled is
        // not cleared for a finished road, so one that had settled before it was hidden runs just
        // for the wake window when shown again.
        watchFinish(true);
    } else {
        // The view's tasks end with it; a cancelled task changes nothing.
        m_wakeJob.cancel();
        m_settleJob.cancel();
        m_watchedFinish.reset();
    }
    applyPace();
}

void RoadSceneView::wake()
{
    m_awake = true;
    // With no further change, the flag falls after 0.9 s and the pace is worked out anew; a road
    // that is driving keeps running because pace() does not look at the flag there.
    m_wakeJob = AppTime::scheduler().after(kWakeWindow, [this] {
        m_awake = false;
        applyPace();
    });
    applyPace();
}

void RoadSceneView::watchFinish(bool restart)
{
    const bool finished = m_snapshot.phase == RoadPhase::finished;
    // An empty m_watchedFinish equals neither true nor false, so the first call after a reset
    // always goes on. Later calls with an unchanged answer stop here; without that, each change
    // after the finish, such as a new microphone level, would start the 3 s over.
    if (!restart && m_watchedFinish == finished)
        return;
    m_watchedFinish = finished;
    m_settleJob.cancel();
    if (finished) {
        m_settleJob = AppTime::scheduler().after(kFinishSettle, [this] {
            m_finishSettled = true;
            applyPace();
        });
    } else {
        // Leaving the finish clears the flag at once, so the next drive runs without waiting for a
        // wake.
        m_finishSettled = false;
    }
}

void RoadSceneView::applyPace()
{
    const Pace p = pace(m_previewOnly, m_onScreen, m_snapshot.phase, m_awake, m_finishSettled);
    setFramesPerSecond(p.framesPerSecond);
    setPaused(p.paused);
}

} // namespace quendal
