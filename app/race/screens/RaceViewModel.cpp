/*
 * Turns a race round into values that QML binds to, and passes the view's actions on to the round
 * or the room's client. The race comes first and the round later: open stores the definition, link
 * and client, and appear builds the round from them through start. Signals from the round and the
 * client's status end in refresh, which reads the getters again and announces the groups that
 * differ from m_shown. A further round goes through newRound, which drops the old game, stores the
 * new definition and starts again, while the client and the dock stay.
 */
#include "app/race/screens/RaceViewModel.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/text/Utf8.h"
#include "app/foundation/values/ReplaceIfChanged.h"
#include "app/foundation/values/VariantList.h"
#include "app/race/client/RaceClient.h"
#include "app/race/screens/RaceColors.h"
#include "app/race/screens/RaceResultTable.h"
#include "app/race/screens/RaceSettings.h"
#include "app/race/screens/RaceSetupModel.h"
#include "app/race/screens/RaceTaskArea.h"
#include "app/race/session/RaceOnlineLink.h"
#include "core/race/RaceCardRules.h"
#include "core/race/RaceLeague.h"
#include "core/race/RaceRoster.h"
#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {
namespace {

constexpr double kOverviewSeconds = 3.0;

} // namespace

RaceViewModel::RaceViewModel(QObject *parent) : QObject(parent)
{
    // The cast yields null when the application object is not a QGuiApplication, for example under
    // a plain QCoreApplication; the round then gets no activity changes from here.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    }
}

RaceViewModel::~RaceViewModel()
{
    if (m_round.game) {
        m_round.game->stop();
        if (m_client)
            RaceOnlineLink::detach(*m_round.game, *m_client);
        // The round goes after this object's own part: it must find nothing of it connected.
        m_round.game->disconnect(this);
    }
    // The members are destroyed before QObject's own destructor cuts connections, so a status
    // change in between would run refresh on members that are gone.
    disconnect(m_clientStatus);
}

void RaceViewModel::open(RaceEnvironment *env, RaceDefinition definition, std::optional<RaceOnline> online,
                         RaceClient *client)
{
    m_env = env;
    m_definition = std::move(definition);
    m_online = std::move(online);
    m_client = client;
    // Opening again with another client must drop the old connection first, or the former client
    // would keep triggering refresh.
    disconnect(m_clientStatus);
    if (client)
        m_clientStatus = connect(client, &RaceClient::statusChanged, this, &RaceViewModel::refresh);
    if (env)
        m_dock.setModels(env->services().package);
    // No round exists yet after a first open, but online, leaveMessage and legend depend on
    // m_online and are notified by this signal.
    emit roundChanged();
    refresh();
}

// Leaves out the link and client, so the race opens as practice. A setup without a definition
// changes nothing here.
void RaceViewModel::openFrom(RaceSetupModel *setup)
{
    if (setup && setup->definition())
        open(setup->environment(), *setup->definition());
}

// ---- Lifecycle

void RaceViewModel::appear()
{
    if (!m_round.game && m_definition)
        start(*m_definition);
}

// m_round.game stays set, so dropRound or the destructor will stop and detach the same round
// again; both calls have to tolerate that.
void RaceViewModel::disappear()
{
    if (!m_round.game)
        return;
    m_round.game->stop();
    if (m_client)
        RaceOnlineLink::detach(*m_round.game, *m_client);
}

void RaceViewModel::setActive(bool active)
{
    if (m_round.game)
        m_round.game->setActive(active);
}

// Builds and wires a round, and runs it as the last step. If the environment is gone, no round is
// made and screen() stays at Loading.
void RaceViewModel::start(const RaceDefinition &definition)
{
    if (!m_env)
        return;
    // The assignment replaces whatever m_round holds, so a previous game has to go through
    // dropRound first, as newRound does.
    m_round = m_env->makeRound(definition, m_online);
    RaceGame &game = *m_round.game;
    game.setOnRematch([this] { again(); });
    // The player list that comes with a new race is not used here; the definition alone decides
    // the next round.
    game.setOnNewRace([this](const RaceDefinition &d, const std::vector<RacePlayer> &) { newRound(d); });
    if (m_client)
        RaceOnlineLink::attach(game, *m_client);
    followRound();
    emit roundChanged();
    refresh();
    // Starting comes after the callbacks, the client link and the signal connections, so that
    // nothing the round reports while starting is missed.
    game.start();
}

void RaceViewModel::followRound()
{
    RaceGame *game = m_round.game.get();
    // The braced list deduces a single pointer type, so a signal added here must have the same
    // signature as the others. A change the view should see but that is not listed shows up at the
    // next refresh from another cause.
    for (auto signal : {&RaceGame::engineChanged, &RaceGame::penaltyRemainingChanged, &RaceGame::hornsLeftChanged,
                        &RaceGame::hornBlockedChanged, &RaceGame::reactionBlockedChanged, &RaceGame::toastChanged,
                        &RaceGame::offlineChanged, &RaceGame::showResultChanged, &RaceGame::countdownChanged,
                        &RaceGame::pollOpenChanged, &RaceGame::pollVotesChanged, &RaceGame::pollDecisionChanged,
                        &RaceGame::resultsFinalChanged})
        connect(game, signal, this, &RaceViewModel::refresh);
    // The dock is not part of the groups refresh compares, so it needs its own connection.
    connect(game, &RaceGame::engineChanged, this, &RaceViewModel::updateDock);
    m_dock.setMic(m_round.mic);
    // The dock keeps these callbacks after the round is dropped, until the next setTarget. The
    // guarded pointer turns null with the game, and the callbacks then give an empty target or
    // ignore the outcome.
    QPointer<RaceGame> held(game);
    m_dock.setTarget(
        [held]() -> LessonMicDockModel::Target {
            const auto station = held ? held->currentStation() : std::nullopt;
            if (!station || station->kind != RaceStationKind::speak)
                return {};
            return {QString::fromStdString(raceSpokenWord(*station)), RaceRoster::leadingArticle(station->prompt)};
        },
        [held](const SpeakOutcome &outcome) {
            if (held)
                held->heard(outcome);
        });
    // Sets the dock for the state the new round already has, before any engineChanged arrives.
    updateDock();
}

void RaceViewModel::updateDock()
{
    const RaceGame *game = m_round.game.get();
    const auto station = game ? game->currentStation() : std::nullopt;
    // The microphone shows while the current station is a speaking one and the engine is in its
    // task phase. A station can be present only with a game, so the order of the conditions also
    // guards the engine call.
    m_dock.setShowsMic(station && station->kind == RaceStationKind::speak
                       && game->engine().phase() == RaceEngine::Phase::task());
}

void RaceViewModel::dropRound()
{
    if (!m_round.game)
        return;
    m_round.game->stop();
    if (m_client)
        RaceOnlineLink::detach(*m_round.game, *m_client);
    // The game lives on until the event loop deletes it; without this, its late signals would
    // still reach refresh and updateDock.
    m_round.game->disconnect(this);
    // The dock must let go of the microphone while the round that came with it still exists.
    m_dock.setMic(nullptr);
    // The round may be the one calling (its rematch or new race): it goes once that call returns.
    m_round.game.release()->deleteLater();
    // release() empties just the game pointer, so the microphone pointer is cleared by hand.
    m_round.mic = nullptr;
}

// ---- Actions

void RaceViewModel::leave()
{
    // The client is told before dropRound detaches the round from it.
    if (m_round.game && m_client)
        m_client->leaveRace();
    dropRound();
    // dropRound announces nothing itself. These two calls tell the view that the game is gone and
    // the screen is back at Loading before it is asked to close.
    emit roundChanged();
    refresh();
    emit dismissRequested();
}

void RaceViewModel::endForEveryone()
{
    if (m_round.game && m_online && m_client)
        m_client->endRace();
}

void RaceViewModel::retryConnection()
{
    if (m_client)
        m_client->retry();
}

void RaceViewModel::honk()
{
    // Checks the same condition the view shows, so a tap that arrives after the last horn is used
    // or while horns are blocked does nothing.
    if (m_round.game && hornEnabled())
        m_round.game->honk();
}

void RaceViewModel::react(const QString &emoji)
{
    if (m_round.game && !m_round.game->reactionBlocked())
        m_round.game->react(emoji);
}

void RaceViewModel::overview()
{
    if (m_round.game)
        m_round.game->scene()->showOverview(kOverviewSeconds);
}

void RaceViewModel::pick(int option)
{
    if (m_round.game)
        m_round.game->pick(option);
}

void RaceViewModel::replay()
{
    if (m_round.game)
        m_round.game->replay();
}

void RaceViewModel::skip()
{
    if (m_round.game)
        m_round.game->skip();
}

void RaceViewModel::vote(bool yes)
{
    if (m_round.game)
        m_round.game->vote(yes);
}

void RaceViewModel::showResults()
{
    if (m_round.game)
        m_round.game->revealResults();
}

// Builds a race with the current level, number of stations, mode and focus; a race of 10 stations
// asks for 10 again. A definition without a focus counts as mixed.
void RaceViewModel::again()
{
    if (!m_env || !m_definition)
        return;
    const RaceDefinition &current = *m_definition;
    const auto next = m_env->build(raceLevel(current.level), std::int64_t(current.stations.size()), current.mode,
                                   current.focus.value_or(RaceFocus::mixed));
    if (!next)
        return;
    if (!m_online) {
        newRound(*next);
        return;
    }
    // Online the round is not replaced here. The request goes to the room, and the new race comes
    // back through the setOnNewRace callback, which calls newRound.
    if (m_client) {
        RaceMessage message;
        message.t = race::protocol::type::newRace;
        message.definition = *next;
        m_client->send(message);
    }
}

void RaceViewModel::newRound(const RaceDefinition &definition)
{
    // Logged before dropRound, since the old round's ID is read from the game.
    Log::info(Log::Area::race, QStringLiteral("race: new round %1 (was %2)")
                                   .arg(QString::fromStdString(definition.id),
                                        m_round.game ? m_round.game->roundID() : QStringLiteral("-")));
    dropRound();
    m_definition = definition;
    if (m_online && m_client) {
        // Takes a fresh link from the client for the next round; when the client gives none, the
        // earlier link stays in use.
        if (auto link = RaceOnlineLink::of(*m_client, false))
            m_online = std::move(link);
    }
    start(definition);
}

// ---- What the view reads

void RaceViewModel::refresh()
{
    // The stored copy is updated before the signal goes out, so a refresh set off by a handler
    // does not announce the same change twice. A new property must join the group of its NOTIFY
    // signal here, or its changes go unannounced.
    if (replaceIfChanged(m_shown.screen, screen()))
        emit screenChanged();
    if (replaceIfChanged(m_shown.stations, std::tuple{stationLine(), stationCount(), stationCountText()}))
        emit stationsChanged();
    if (replaceIfChanged(m_shown.standings, standings()))
        emit standingsChanged();
    if (replaceIfChanged(m_shown.banner, std::tuple{toast(), countdownText()}))
        emit bannerChanged();
    if (replaceIfChanged(m_shown.connection, std::tuple{connection(), connectionError()}))
        emit connectionChanged();
    if (replaceIfChanged(m_shown.controls,
                         std::tuple{hornsLeft(), hornEnabled(), reactionsEnabled(), showsEndForEveryone()}))
        emit controlsChanged();
    if (replaceIfChanged(m_shown.card, card()))
        emit cardChanged();
    if (replaceIfChanged(m_shown.finish, finish()))
        emit finishChanged();
    if (replaceIfChanged(m_shown.results,
                         std::tuple{resultRows(), canAgain(), hostStarts(), alone(), pointsLine(), pointsColor()}))
        emit resultsChanged();
}

bool RaceViewModel::isHost() const { return m_client && m_client->isHost(); }

QString RaceViewModel::roundID() const { return m_round.game ? m_round.game->roundID() : QString(); }

RaceViewModel::Screen RaceViewModel::screen() const
{
    if (!m_round.game)
        return Screen::Loading;
    return m_round.game->showResult() ? Screen::Results : Screen::Racing;
}

int RaceViewModel::stationCount() const { return m_definition ? int(m_definition->stations.size()) : 0; }

QString RaceViewModel::stationLine() const
{
    if (!m_round.game)
        return {};
    const int n = stationCount();
    // Progress counts finished stations, so the current one is one more, capped at the total. With
    // 10 stations, progress 0 reads 1 / 10, and progress 10 stays at 10 / 10 instead of 11.
    return tr("Station %1 / %2").arg(std::min(m_round.game->engine().me().progress + 1, n)).arg(n);
}

QString RaceViewModel::stationCountText() const
{
    const int n = stationCount();
    return n == 1 ? tr("1 station") : tr("%1 stations").arg(n);
}

QList<RaceStandingChip> RaceViewModel::standings() const
{
    QList<RaceStandingChip> chips;
    if (!m_round.game)
        return chips;
    const RaceGame &game = *m_round.game;
    // At least 1, because it divides the progress below and there may be no stations. With 12
    // stations, progress 3 gives 0.25.
    const int n = std::max(stationCount(), 1);
    int place = 0;
    for (const auto &standing : game.standings()) {
        const auto &meta = standing.meta;
        const bool offline = game.offline().contains(meta.id);
        // The badge is the first two letters of the league's name in capitals, so a name like
        // "silver" would give "SI"; it is empty for a racer without a league.
        const QString league = meta.league ? fromUtf8(raceLeagueName(*meta.league)).left(2).toUpper() : QString();
        RaceStandingChip chip;
        chip.id = fromUtf8(meta.id);
        // Places follow the order of game.standings(), counted from 1, and ghosts take a place
        // like the others.
        chip.place = ++place;
        chip.name = fromUtf8(meta.name);
        chip.color = raceQColor(meta.color);
        chip.self = meta.isSelf;
        chip.ghost = meta.isGhost;
        chip.faded = meta.isGhost || offline;
        chip.league = league;
        chip.leagueColor = meta.league ? raceLeagueQColor(*meta.league) : QColor();
        chip.mistakes = standing.racer.mistakes;
        chip.finished = standing.racer.finishTime.has_value();
        chip.offline = offline;
        chip.progress = double(standing.racer.progress) / n;
        chips.append(chip);
    }
    return chips;
}

QVariantList RaceViewModel::standingValues() const { return variantList(standings()); }

QString RaceViewModel::toast() const { return m_round.game ? m_round.game->toast().value_or(QString()) : QString(); }

QString RaceViewModel::countdownText() const
{
    if (!m_round.game || !m_round.game->countdown())
        return {};
    const int value = *m_round.game->countdown();
    // 3, 2 and 1 appear as numbers and 0 as the start word; an absent countdown has already
    // returned an empty text.
    return value < 1 ? tr("Go!") : QString::number(value);
}

RaceViewModel::Connection RaceViewModel::connection() const
{
    if (!m_online || !m_client)
        return Connection::Steady;
    switch (m_client->status().phase) {
    case RaceClientStatus::Phase::reconnecting: return Connection::Reconnecting;
    case RaceClientStatus::Phase::failed: return Connection::Failed;
    // Phases other than the two above read as Steady, so the view reports no trouble for them.
    default: return Connection::Steady;
    }
}

// An invalid QVariant stands for no error. The value follows the status's failure, not its phase.
QVariant RaceViewModel::connectionError() const
{
    if (!m_online || !m_client || !m_client->status().failure)
        return {};
    return QVariant::fromValue(m_client->status().failure->appError());
}

int RaceViewModel::hornsLeft() const { return m_round.game ? m_round.game->hornsLeft() : 0; }

bool RaceViewModel::hornEnabled() const
{
    return m_round.game && m_round.game->hornsLeft() >= 1 && !m_round.game->hornBlocked();
}

bool RaceViewModel::reactionsEnabled() const { return m_round.game && !m_round.game->reactionBlocked(); }

QStringList RaceViewModel::reactions()
{
    return {QStringLiteral("\U0001F62D"), QStringLiteral("\U0001F608"), QStringLiteral("\U0001F44F"),
            QStringLiteral("\U0001F605")};
}

RaceCardContent RaceViewModel::card() const
{
    if (!m_round.game)
        return {};
    // Without an environment the directions keep their defaults and the card is still built.
    RaceTextDirections directions;
    if (m_env) {
        directions.learningRightToLeft = m_env->services().learner.language().rightToLeft();
        directions.nativeCode = m_env->services().vocabulary.languageCode();
    }
    return raceStationCard(*m_round.game, directions);
}

RaceFinishContent RaceViewModel::finish() const
{
    return m_round.game ? raceFinishPanel(*m_round.game) : RaceFinishContent{};
}

QString RaceViewModel::leaveMessage() const
{
    return m_online ? tr("The others keep driving. With the code you can come back until the round ends.")
                    : tr("Your progress in this race will be lost.");
}

bool RaceViewModel::showsEndForEveryone() const
{
    return m_online && isHost() && m_round.game && !m_round.game->showResult();
}

QList<RaceResultRow> RaceViewModel::resultRows() const
{
    return m_round.game ? raceResultRows(*m_round.game) : QList<RaceResultRow>();
}

QVariantList RaceViewModel::resultRowValues() const { return variantList(resultRows()); }

QString RaceViewModel::legend() const
{
    return m_online ? tr("✕ = wrong answers.")
                    : tr("✕ = wrong answers. Your run is saved as a ghost for next time.");
}

// Online, canAgain, hostStarts and alone exclude each other, and all are false without a round.
// With two others present the host gets canAgain and a guest gets hostStarts; with none, either
// one gets alone. In practice canAgain alone is true.
bool RaceViewModel::canAgain() const
{
    if (!m_online)
        return true;
    return isHost() && m_round.game && m_round.game->othersPresent() > 0;
}

bool RaceViewModel::hostStarts() const
{
    return m_online && !isHost() && m_round.game && m_round.game->othersPresent() > 0;
}

bool RaceViewModel::alone() const { return m_online && m_round.game && m_round.game->othersPresent() == 0; }

QString RaceViewModel::pointsLine() const
{
    if (!m_online || !m_client || !m_client->award())
        return {};
    const auto &award = *m_client->award();
    // The two-argument arg() fills %2 and %3 in one pass, which leaves %4 for the total. A delta
    // of 12 and a total of 340 in league Gold at level B1 read "+12 · league Gold (B1: 340)".
    return tr("Race points: +%1 · league %2 (%3: %4)")
        .arg(award.delta)
        .arg(fromUtf8(raceLeagueName(award.league.toStdString())), award.level)
        .arg(award.total);
}

QColor RaceViewModel::pointsColor() const
{
    if (!m_client || !m_client->award())
        return {};
    return raceLeagueQColor(m_client->award()->league.toStdString());
}

} // namespace quendal
