/*
 * Works out the Play tab's texts, counts and flags from the environment's settings, probes the
 * race server for the online count and runs the deletion of the race points. The card getters keep
 * no copy: each reads the settings when asked, and cardChanged makes the page ask again. A probe
 * goes from startProbe() through its callback to setOnline() and probeEnded(), while disappear()
 * makes running ones count as ended. The two probe counters and m_generation are shared by these
 * methods and must change together.
 */
#include "app/play/PlayTabModel.h"

#include <QCoreApplication>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/RaceServerURL.h"
#include "app/foundation/text/Utf8.h"
#include "app/race/client/DeviceRegion.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/client/RacePointsReset.h"
#include "app/race/screens/RaceColors.h"
#include "app/race/screens/RaceSettings.h"
#include "core/race/RaceIdentity.h"
#include "core/race/RaceLeague.h"

namespace quendal {
namespace {

QString flagOf(const QString &country) { return QString::fromStdString(raceFlag(country.toStdString())); }

const QString kNeutral = QStringLiteral("ZZ");

} // namespace

PlayTabModel::PlayTabModel(QObject *parent) : QObject(parent), m_region(&DeviceRegion::system()) {}

PlayTabModel::~PlayTabModel() = default;

void PlayTabModel::setEnvironment(PlayEnvironment *env)
{
    // Leaving early for the same environment keeps its running probes and the connection.
    if (m_env == env)
        return;
    // Probes on the previous environment's scheduler end with it.
    disappear();
    disconnect(m_settingsConnection);
    m_env = env;
    // The card follows the points a race awards, a reset, and a level or flag chosen elsewhere.
    if (env)
        m_settingsConnection = connect(&env->settings(), &AppSettings::changed, this, &PlayTabModel::cardChanged);
    // The probe was built with the old environment's scheduler. Dropping it makes probe() build
    // another with the new one at the next use.
    m_probe.reset();
    emit environmentChanged();
    emit cardChanged();
}


void PlayTabModel::setErrors(ErrorCenter *errors)
{
    if (m_errors == errors)
        return;
    m_errors = errors;
    emit errorsChanged();
}

QObject *PlayTabModel::errorsObject() const { return m_errors; }

void PlayTabModel::setErrorsObject(QObject *errors) { setErrors(qobject_cast<ErrorCenter *>(errors)); }

void PlayTabModel::setRegion(const DeviceRegion *region)
{
    // The region is only pointed to, not owned, and null brings back the system's, so m_region can
    // be dereferenced without a check.
    m_region = region ? region : &DeviceRegion::system();
    emit cardChanged();
}

QString PlayTabModel::level() const
{
    return m_env ? m_env->learner().level() : QStringLiteral("A1");
}

qint64 PlayTabModel::points() const
{
    // Points are looked up by level and learning language together, so a change of either can show
    // another total and league.
    return m_env ? RaceIdentity(m_env->settings()).storedPoints(level(), m_env->learner().language()) : 0;
}

QString PlayTabModel::leagueTitle() const
{
    return tr("League %1 \u00B7 %2").arg(fromUtf8(raceLeagueName(raceLeague(points()))), level());
}

QString PlayTabModel::pointsLine() const { return tr("%1 race points").arg(points()); }

QString PlayTabModel::nextLeagueLine() const
{
    // The points are read once, so the threshold and the distance belong to the same total: with
    // 120 held and a next minimum of 300, the line says 180.
    const qint64 held = points();
    const std::optional<std::int64_t> next = raceNextLeagueMinimum(held);
    return next ? tr("%1 to the next league").arg(*next - held) : tr("Top league reached");
}

QColor PlayTabModel::leagueColor() const { return raceLeagueQColor(raceLeague(points())); }

QString PlayTabModel::flag() const
{
    return flagOf(m_env ? RaceIdentity(m_env->settings()).storedCountry(*m_region) : m_region->code());
}

QString PlayTabModel::roadDetail() const
{
    const LearnLanguage language = m_env ? m_env->learner().language() : LearnLanguage(LearnLanguage::de);
    return tr("Drive through the sounds of %1 \u2013 speak to pass the gates.").arg(language.displayName());
}

QString PlayTabModel::country() const
{
    return m_env ? m_env->settings().string(QString::fromLatin1(RaceIdentity::kCountryKey)).value_or(QString())
                 : QString();
}

void PlayTabModel::setCountry(const QString &country)
{
    if (m_env)
        m_env->settings().setValue(QString::fromLatin1(RaceIdentity::kCountryKey), country);
    emit cardChanged();
}

QStringList PlayTabModel::countryLabels() const
{
    // The order must match countryValues(): the empty text for the device region first, then the
    // neutral value.
    return {tr("Device region (%1)").arg(flagOf(m_region->code())), tr("Neutral \U0001F30D")};
}

QStringList PlayTabModel::countryValues() { return {QString(), kNeutral}; }

bool PlayTabModel::hideReactions() const
{
    return m_env && RaceSettings(m_env->settings(), m_env->learner()).hideReactions();
}

void PlayTabModel::setHideReactions(bool hidden)
{
    if (m_env)
        RaceSettings(m_env->settings(), m_env->learner()).setHideReactions(hidden);
    // Sent without an environment too: nothing was stored then, and the page must read back false
    // instead of keeping the switch as tapped.
    emit cardChanged();
}

QString PlayTabModel::server() const
{
    return m_env ? RaceSettings(m_env->settings(), m_env->learner()).server() : QString::fromLatin1(kBuiltInRaceEndpoint);
}

QString PlayTabModel::serverLine() const
{
    return m_env ? RaceSettings(m_env->settings(), m_env->learner()).serverLine() : QString();
}

QString PlayTabModel::onlineBadge() const
{
    // An unknown count, 0 and a negative one all give no badge; 1 is the first count shown.
    return m_online && *m_online >= 1 ? tr("%1 online").arg(*m_online) : QString();
}

void PlayTabModel::setOnline(std::optional<std::int64_t> online)
{
    if (m_online == online)
        return;
    m_online = online;
    emit onlineChanged();
}

OnlineProbe &PlayTabModel::probe()
{
    if (!m_probe)
        m_probe = std::make_unique<OnlineProbe>(m_env ? m_env->scheduler() : nullptr);
    return *m_probe;
}

void PlayTabModel::appear()
{
    emit cardChanged();
    loadOnline();
}

void PlayTabModel::disappear()
{
    // Raised before cancel(), so a callback that still arrives, even during the cancelling,
    // already counts as outdated.
    ++m_generation;
    if (m_probe)
        m_probe->cancel();
    if (m_refreshes != 0) {
        // The counter is cleared before its signal, so a handler reads `refreshing` as false. A
        // second disappear() finds both counters at 0 and emits nothing.
        m_refreshes = 0;
        emit refreshingChanged();
    }
    if (m_probes != 0) {
        m_probes = 0;
        emit probingChanged();
    }
}

void PlayTabModel::loadOnline()
{
    startProbe(false);
}

void PlayTabModel::refresh()
{
    startProbe(true);
}

void PlayTabModel::startProbe(bool refresh)
{
    const int generation = m_generation;
    // Counted before the probe starts, so that an answer given at once would find its own count to
    // take back. Only the step from 0 to 1 changes `probing`.
    ++m_probes;
    if (m_probes == 1)
        emit probingChanged();
    // The counter is raised only for the refresh gesture, as the left side of the condition stops
    // the evaluation for other probes.
    if (refresh && ++m_refreshes == 1)
        emit refreshingChanged();
    // Overlapping probes (an appearance and a pull) each write when they end: the later wins.
    probe().probe(server(), [this, generation, refresh](std::optional<HealthAnswer> answer) {
        // disappear() has already taken this probe out of the counters. Going on would lower the
        // count of a newer probe: after leaving and returning, m_probes is 1 for the new probe,
        // and the old answer would make it 0.
        if (generation != m_generation)
            return;
        // No answer or an unreadable one keeps the last count. A readable answer without a count
        // clears it, and online() then gives -1.
        if (answer && answer->readable)
            setOnline(answer->online);
        probeEnded(refresh);
    });
}

void PlayTabModel::probeEnded(bool refresh)
{
    // With an appearance's probe and a pull running, m_probes is 2 and m_refreshes 1. If the pull
    // ends first, the spinner stops while `probing` holds until the other ends.
    if (refresh && m_refreshes > 0 && --m_refreshes == 0)
        emit refreshingChanged();
    // A handler of refreshingChanged may have called disappear(), which sets the count to 0; it
    // must not go below that.
    if (m_probes == 0)
        return;
    --m_probes;
    if (m_probes == 0)
        emit probingChanged();
}

void PlayTabModel::setConfirmReset(bool shown)
{
    if (m_confirmReset == shown)
        return;
    m_confirmReset = shown;
    emit confirmResetChanged();
}

void PlayTabModel::setResetting(bool resetting)
{
    if (m_resetting == resetting)
        return;
    m_resetting = resetting;
    emit resettingChanged();
}

void PlayTabModel::deletePoints()
{
    // The confirmation closes even when no deletion starts, as with one already running.
    setConfirmReset(false);
    // The app's deletion reads and writes the environment's store.
    if (m_resetting || (!m_resetPoints && !m_env))
        return;
    setResetting(true);
    const QString address = server();
    QFuture<bool> reset = m_resetPoints ? m_resetPoints(address) : RacePointsReset::start(address, m_env->settings());
    // Either object may be destroyed before the answer comes. The weak pointers turn null then,
    // and the outcome still goes to whichever is left.
    QPointer<PlayTabModel> self(this);
    QPointer<ErrorCenter> errors(m_errors);
    const auto end = [self, errors](bool confirmed) {
        if (errors) {
            if (confirmed)
                errors->clear(ErrorArea::race);
            else
                errors->report(AppError(ErrorArea::race, AppErrorKind::raceResetFailed()));
        }
        if (self) {
            self->setResetting(false);
            emit self->cardChanged();
        }
    };
    // Not tied to the page: the application is the continuations' context. A reset that ends
    // without an answer counts as not confirmed.
    QObject *app = QCoreApplication::instance();
    // A cancelled future skips then() and runs onCanceled(), so `end` is reached on that path too.
    // The result count is checked first because result() needs a result to return.
    reset.then(app, [end](QFuture<bool> done) { end(done.resultCount() > 0 && done.result()); })
        .onCanceled(app, [end] { end(false); });
}

} // namespace quendal
