/*
 * Ties the settings, the model store and the readiness to the tabs and the welcome sheet through
 * signals. The store and the readiness can be replaced while the view lives: their setters move
 * the connections over, record the present values of the new input and then announce it. The
 * handlers compare with the recorded values and return when nothing differs. Refreshes start in
 * appear() and, once that has run, in setReadiness() too.
 */
#include "app/shell/RootViewModel.h"

#include <QGuiApplication>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/FollowedStore.h"
#include "app/shell/LegacyData.h"
#include "app/shell/QuendalApp.h"
#include "app/shell/RootLaunch.h"
#include "app/shell/ShellForQml.h"

namespace quendal {
namespace {

QList<QVariantMap> tabRows(int learnBadge)
{
    QList<QVariantMap> rows;
    for (const RootTab &tab : kRootTabs)
        rows.append({{QStringLiteral("area"), rawValue(tab.area)},
                     {QStringLiteral("title"), QString::fromLatin1(tab.title)},
                     {QStringLiteral("symbol"), QString::fromLatin1(tab.symbol)},
                     {QStringLiteral("badge"), tab.area == RootArea::way ? learnBadge : 0}});
    return rows;
}

} // namespace

RootViewModel::RootViewModel(AppSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings),
      m_tabs(new RecordListModel({"area", "title", "symbol", "badge"}, "area", this)),
      m_area(RootLaunch::read(settings).area)
{
    m_tabs->setRows(tabRows(0));
    // m_models is still null here, so this is the level for the default language of learner();
    // setModels() reads it again.
    m_level = learner().level();
    connect(&m_settings, &AppSettings::changed, this, &RootViewModel::settingChanged);
    // The cast gives null under a plain QCoreApplication or with no application at all, and then
    // no state is watched.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &RootViewModel::applicationStateChanged);
}

RootViewModel::RootViewModel(QObject *parent) : RootViewModel(ShellForQml::shared().settings, parent) {}

void RootViewModel::setModels(ModelStore *models)
{
    if (!followStore(this, m_models, models, [this](ModelStore *store) {
            connect(store, &ModelStore::stateChanged, this, &RootViewModel::storeStateChanged);
        }))
        return;
    // A new store (a new learning language) brings its own level and state to watch from.
    m_level = learner().level();
    // Recorded without calling ensureLevel(): a store handed in ready is asked for a level only
    // when the level changes or when it leaves the ready state and returns to it.
    m_ready = isReady(models);
    emit modelsChanged();
    emit levelRawChanged();
}

void RootViewModel::setReadiness(Readiness *readiness)
{
    if (!followStore(this, m_readiness, readiness, [this](Readiness *store) {
            connect(store, &Readiness::packageStatusChanged, this, &RootViewModel::updateBadge);
            // After the readiness's own handlers: the rebuild replaces it.
            connect(store, &Readiness::contentGenerationChanged, this, &RootViewModel::readinessGenerationChanged,
                    Qt::QueuedConnection);
        }))
        return;
    // Content the readiness already has counts as seen, so handing it in does not by itself emit
    // contentArrived().
    m_generation = readiness ? readiness->contentGeneration() : 0;
    updateBadge();
    emit readinessChanged();
    if (m_appeared)
        refresh();
}

void RootViewModel::setArea(RootArea area)
{
    if (area == m_area)
        return;
    m_area = area;
    emit areaChanged();
}

// Text that is no case name is dropped without a signal and the selected tab stays.
void RootViewModel::setAreaText(const QString &raw)
{
    if (const auto area = rootAreaFromRaw(raw))
        setArea(*area);
}

void RootViewModel::appear()
{
    removeLegacyData(m_settings);
    // Only the welcome is decided from this second read; the tab selected since the constructor is
    // left alone.
    const RootLaunch launch = RootLaunch::read(m_settings);
    if (launch.showsWelcome(m_settings.value(QLatin1String(QuendalApp::kDidShowWelcomeKey), false).toBool()))
        setShowWelcome(true);
    // From here on setReadiness() refreshes by itself. A readiness set earlier gets its refresh
    // from the next call, which does nothing when there is none yet.
    m_appeared = true;
    refresh();
}

void RootViewModel::dismissWelcome()
{
    // Without this guard a stray dismissal would record a welcome that never came up as shown.
    if (!m_showWelcome)
        return;
    setShowWelcome(false);
    m_settings.setValue(QLatin1String(QuendalApp::kDidShowWelcomeKey), true);
}

void RootViewModel::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive || !m_models)
        return;
    m_models->checkForUpdate(false);
}

void RootViewModel::refresh()
{
    if (!m_readiness)
        return;
    // Only the refresh of the readiness still shown reports its end.
    QPointer<RootViewModel> self(this);
    // A QPointer turns null when its object is destroyed, so a callback that comes late touches
    // neither a dead view model nor a dead readiness.
    QPointer<Readiness> readiness(m_readiness);
    m_readiness->refresh([self, readiness] {
        if (self && readiness && self->m_readiness == readiness)
            emit self->packageCheckEnded();
    });
}

void RootViewModel::settingChanged(const QString &key)
{
    if (key != learner().levelKey())
        return;
    const QString level = learner().level();
    if (level == m_level)
        return;
    m_level = level;
    emit levelRawChanged();
    if (m_models)
        m_models->ensureLevel(level);
}

// Arrives through the event queue, so the readiness may have been replaced or destroyed since the
// signal, and the number is read from the current one. If the generation goes from 4 to 6 in two
// steps before the first call runs, that call stores 6 and emits once, and the second finds
// nothing new.
void RootViewModel::readinessGenerationChanged()
{
    if (!m_readiness || m_readiness->contentGeneration() == m_generation)
        return;
    m_generation = m_readiness->contentGeneration();
    emit contentArrived();
}

// Only the step into the ready state asks for the level. Leaving it just clears m_ready, which
// lets the next arrival ask again.
void RootViewModel::storeStateChanged()
{
    const bool ready = isReady(m_models);
    if (ready == m_ready)
        return;
    m_ready = ready;
    if (ready)
        m_models->ensureLevel(m_level);
}

void RootViewModel::updateBadge()
{
    int badge = 0;
    if (m_readiness) {
        const auto which = m_readiness->packageStatus().which();
        badge = which == Readiness::PackageStatus::Case::unknown || which == Readiness::PackageStatus::Case::ready ? 0 : 1;
    }
    if (badge == m_learnBadge)
        return;
    m_learnBadge = badge;
    // The rows carry their own copy of the badge, so they must be set again along with
    // m_learnBadge or they would keep the old number.
    m_tabs->setRows(tabRows(badge));
    emit learnBadgeChanged();
}

void RootViewModel::setShowWelcome(bool shown)
{
    if (shown == m_showWelcome)
        return;
    m_showWelcome = shown;
    emit showWelcomeChanged();
}

// Made afresh at each call, so the level and its key follow the language of the store held now.
LearnerSettings RootViewModel::learner() const
{
    return LearnerSettings(m_settings, m_models ? m_models->language() : LearnLanguage(LearnLanguage::de));
}

bool RootViewModel::isReady(const ModelStore *models)
{
    return models && models->state().is(ModelStore::State::Case::ready);
}

} // namespace quendal
