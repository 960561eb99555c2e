/*
 * Runs one race round by connecting the racers, the timed tasks, the scene, the audio and the
 * room's messages. start() places the cars and runs the countdown, which ends in driveOff(). From
 * there the round loops through drive(), beginStation(), an answer and stationPassed() until the
 * own racer has finished. A rejoined room round enters that loop through resume() instead. Engine
 * changes pass through mutateEngine() so that observers hear of them, and room messages come in
 * through handle() and sync(). checkRaceEnd() is asked again after events that may end the race,
 * and leads to the rematch poll or straight to the results.
 */
#include "app/race/session/RaceGame.h"

#include <algorithm>

#include <QPointer>
#include <QUuid>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/text/Utf8.h"
#include "app/race/session/RaceGhostTimes.h"
#include "core/race/RaceEngineText.h"
#include "core/race/RaceRequests.h"
#include "core/race/RaceRoundTimes.h"
#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

namespace {

// The same mark is shown over the own car in honk() and over another racer's in otherHonked().
const std::string kHornMark = "📯";
// Shown when another racer's emoji message carries no emoji of its own.
const std::string kDefaultEmoji = "👏";

} // namespace

// Members are built in the header's order, and later initialisers read earlier ones: the arguments
// are moved into m_s, m_definition and m_online first, so everything after them must use the
// members. The parts' callbacks capture this and reach members built later, such as m_clock, so no
// part may call back before construction is complete.
RaceGame::RaceGame(RaceDefinition definition, std::optional<RaceOnline> online, Services services, QObject *parent)
    : RaceGameLink(parent),
      m_s(std::move(services)),
      m_definition(std::move(definition)),
      m_roundID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
      m_online(std::move(online)),
      m_racers(m_online ? RaceRacers::online(m_definition, *m_online)
                        : RaceRacers::practice(m_definition, storedGhostTimes(ghostKey(m_definition, m_s.languageSuffix)),
                                               tr("You").toStdString(), tr("Ghost").toStdString())),
      m_tasks(m_s.scheduler),
      m_toast(m_tasks),
      m_countdown(m_tasks, {[this] { play(Effect::tick); }, [this] { driveOff(); }}),
      m_reactions(m_tasks),
      m_overtakes(m_s.clock, m_racers.selfID()),
      m_poll(m_racers, !m_online, m_tasks, m_s.random, [this] { rematchAgreed(); }),
      m_voice(m_s.audio, m_s.clock, m_tasks, m_s.errors),
      m_rivals(m_racers, static_cast<int>(m_definition.stations.size()), m_s.scene, m_tasks, m_s.random,
               {[this](const auto &change) { mutateEngine(change); }, [this] { return raceClock(); },
                [this] { checkOvertakes(); }, [this] { checkRaceEnd(); },
                [this](const std::string &id) { otherHonked(id); }}),
      m_room(m_racers, m_s.scene,
             {[this](const auto &change) { mutateEngine(change); }, [this](const std::string &id) { moveOther(id); }}),
      m_speaking(m_racers, m_s.audio, m_tasks,
                 {[this](const auto &change) { mutateEngine(change); }, [this] { return currentStation(); },
                  [this](RaceEngine::Answer answer) { settle(answer); }}),
      m_answers(m_racers, m_s.scene, m_s.audio, m_s.clock, m_tasks, m_voice,
                {[this](const auto &change) { mutateEngine(change); }, [this] { return currentStation(); },
                 [this] { return raceClock(); }, [this](Effect effect) { play(effect); },
                 [this](bool success) { emit haptic(success); }, [this](const RaceMessage &m) { sendMessage(m); },
                 [this] { stationPassed(); }}),
      m_finish(m_racers, !m_online, ghostKey(m_definition, m_s.languageSuffix),
               RaceGhostTimes(*m_s.settings), m_s.scene, m_tasks,
               {[this](Effect effect) { play(effect); }, [this](bool success) { emit haptic(success); }}),
      m_clock(m_s.clock, m_tasks, [this] { return m_showResult; })
{
    // The parts' change signals are passed on as the round's own, because the properties and their
    // observers know only RaceGame. A new part with observable state needs its line here, or
    // bindings to it stay stale.
    connect(&m_toast, &RaceToast::textChanged, this, &RaceGame::toastChanged);
    connect(&m_countdown, &RaceCountdown::valueChanged, this, &RaceGame::countdownChanged);
    connect(&m_reactions, &RaceReactions::hornsLeftChanged, this, &RaceGame::hornsLeftChanged);
    connect(&m_reactions, &RaceReactions::hornBlockedChanged, this, &RaceGame::hornBlockedChanged);
    connect(&m_reactions, &RaceReactions::reactionBlockedChanged, this, &RaceGame::reactionBlockedChanged);
    connect(&m_overtakes, &RaceOvertakeWatch::lastOrderChanged, this, &RaceGame::lastOrderChanged);
    connect(&m_poll, &RaceRematchPoll::openChanged, this, &RaceGame::pollOpenChanged);
    connect(&m_poll, &RaceRematchPoll::votesChanged, this, &RaceGame::pollVotesChanged);
    connect(&m_poll, &RaceRematchPoll::decisionChanged, this, &RaceGame::pollDecisionChanged);
    connect(&m_clock, &RaceRoundClock::startedAtChanged, this, &RaceGame::startedAtChanged);
    connect(&m_clock, &RaceRoundClock::elapsedChanged, this, &RaceGame::elapsedChanged);
    connect(&m_answers, &RaceStationAnswers::penaltyRemainingChanged, this, &RaceGame::penaltyRemainingChanged);
    connect(&m_answers, &RaceStationAnswers::tapBlockedUntilChanged, this, &RaceGame::tapBlockedUntilChanged);
    connect(&m_finish, &RaceFinish::celebratedChanged, this, &RaceGame::celebratedChanged);
    connect(&m_finish, &RaceFinish::resultsFinalChanged, this, &RaceGame::resultsFinalChanged);
}

// Runs before the members are destroyed, so waiting tasks that captured this are cancelled while
// the parts they would use still exist.
RaceGame::~RaceGame() { stop(); }

// Called from the constructor's initialisers, so it depends on its arguments alone.
std::string RaceGame::ghostKey(const RaceDefinition &definition, std::string_view languageSuffix)
{
    return RaceRoster::ghostKey(definition, languageSuffix);
}

// Also called while m_racers is being built, when only m_s, m_definition, m_roundID and m_online
// exist. It may touch no member declared after those.
std::vector<double> RaceGame::storedGhostTimes(const std::string &key) const
{
    return RaceGhostTimes(*m_s.settings).stored(key);
}

int RaceGame::runningTasks() const { return m_tasks.running(); }

// ---- Views

std::vector<RaceGame::Standing> RaceGame::standings() const { return m_racers.standings(); }

int RaceGame::othersPresent() const { return m_racers.othersPresent(); }

std::vector<QString> RaceGame::waitingNames() const { return m_racers.waitingNames(); }

QString RaceGame::name(const std::string &id) const { return m_racers.name(id); }

std::optional<RaceStation> RaceGame::currentStation() const
{
    const RaceEngine &engine = m_racers.engine();
    const int progress = engine.me().progress;
    // Own progress counts passed stations and so doubles as the index of the next one: 0 gives the
    // first station, and with five stations 5 gives none. The vector's size is checked as well as
    // the engine's count, so the index stays in range even if the two differ.
    if (progress >= engine.stationCount() || progress < 0
        || progress >= static_cast<int>(m_definition.stations.size()))
        return std::nullopt;
    // Returned as a copy, so a caller can keep the station after the own progress has moved on.
    return m_definition.stations[static_cast<std::size_t>(progress)];
}

double RaceGame::raceClock() const { return m_clock.seconds(); }

// ---- Helpers

void RaceGame::play(Effect effect)
{
    m_s.audio->playEffect(RaceSounds::samples(effect));
    emit effectPlayed(effect);
}

// The change has to run before this returns: drive() reads the result that its change wrote
// through a captured reference on the very next line. engineChanged is emitted only when m_racers
// reports a change.
void RaceGame::mutateEngine(const std::function<void(RaceEngine &)> &change)
{
    if (m_racers.changeEngine(change))
        emit engineChanged();
}

// In a practice round the message is dropped here, so callers send without asking which kind of
// round it is.
void RaceGame::sendMessage(const RaceMessage &message)
{
    if (m_online)
        emit send(message);
}
// ---- Flow

Instant RaceGame::raceStart() const { return m_online && m_online->raceStart ? *m_online->raceStart : now(); }

void RaceGame::start()
{
    // A first origin for the time before the drive. In a practice round it is the present moment,
    // and driveOff() sets it anew.
    m_clock.setStartedAt(raceStart());
    std::vector<std::int64_t> numbers;
    for (const auto &station : m_definition.stations)
        numbers.push_back(station.number);
    // The scene must know the cars before the calls below address them by id.
    m_s.scene->setRacers(metas(), numbers);
    for (const auto &id : offline())
        m_s.scene->setAbsent(id, true);
    m_s.audio->warmMic();
    m_clock.run();

    // A rejoined round skips the countdown; resume() places the cars from the reported progress.
    if (m_online && m_online->resume) {
        resume();
        return;
    }
    // Scene positions: 0 is the start, 1 to the station count are the stations, and one more is
    // the finish line. With five stations the line is at 6.
    for (const auto &m : metas())
        m_s.scene->place(m.id, 0);
    m_s.scene->showOverview(Times::kStartOverview);
    // The starting order becomes the baseline that checkOvertakes() compares with.
    m_overtakes.reset(m_racers.standingsOrder());
    m_countdown.run();
}

void RaceGame::driveOff()
{
    play(Effect::go);
    // In practice raceStart() is now, so the seconds spent on overview and countdown don't count.
    // Online the server's start, when given, stays the same instant, however late this device gets
    // here.
    m_clock.setStartedAt(raceStart());
    if (!m_online) {
        startRivals();
    } else {
        // sync() leaves the cars standing during the countdown, so progress that arrived meanwhile
        // shows from here on.
        for (const auto &m : metas()) {
            if (!m.isSelf)
                moveOther(m.id);
        }
    }
    drive();
}

// Takes the own car to its next station. The engine is asked twice, on leaving and on arriving,
// and a refusal ends the step without a prompt.
void RaceGame::drive()
{
    if (engine().me().progress >= engine().stationCount())
        return;
    // The engine decides whether a drive may begin now. When it refuses, a repeated call neither
    // moves the car nor adds a second arrival task.
    bool started = false;
    mutateEngine([&started](RaceEngine &e) { started = e.start(); });
    if (!started)
        return;
    // Progress counts stations already passed, so with 2 passed the car drives to station 3.
    const int next = engine().me().progress + 1;
    Log::info(Log::Area::race, QStringLiteral("drive to station %1").arg(next));
    // The scene answers with the duration of the move, and the wait below uses it, so the engine's
    // arrival falls together with the car's.
    const double seconds = m_s.scene->move(selfID(), next);
    m_s.scene->highlight(next);
    const Task task = m_tasks.add();
    m_tasks.wait(task, seconds, [this] {
        bool arrived = false;
        mutateEngine([&arrived](RaceEngine &e) { arrived = e.arrive(); });
        if (arrived)
            beginStation();
    });
}

void RaceGame::beginStation()
{
    const auto station = currentStation();
    if (!station)
        return;
    Log::info(Log::Area::race, QStringLiteral("task station %1 %2")
                                   .arg(station->number)
                                   .arg(fromUtf8(rawValue(station->kind))));
    playPrompt(*station, false);
}

// Speaking stations are prompted by the part that also takes listen(), heard() and skip(); all
// other kinds only need the voice.
void RaceGame::playPrompt(const RaceStation &station, bool again)
{
    if (station.kind == RaceStationKind::speak)
        m_speaking.prompt(station, again);
    else
        m_voice.prompt(station, again);
}

void RaceGame::listen(const RaceStation &station) { m_speaking.listen(station); }

void RaceGame::heard(const SpeakOutcome &outcome) { m_speaking.heard(outcome); }

void RaceGame::replay()
{
    const auto station = currentStation();
    // The prompt repeats only while the station's task is open, not on the drive, during a penalty
    // or past the last station.
    if (engine().phase() != RaceEngine::Phase::task() || !station)
        return;
    playPrompt(*station, true);
}

void RaceGame::skip() { m_speaking.skip(); }

void RaceGame::setActive(bool active)
{
    Log::info(Log::Area::race, QStringLiteral("app %1 at station %2, phase %3")
                                   .arg(active ? QStringLiteral("active") : QStringLiteral("inactive"))
                                   .arg(engine().me().progress + 1)
                                   .arg(QString::fromStdString(racePhaseName(engine().phase()))));
    if (!active) {
        // No duration is given here; the block set on return below replaces this one.
        m_answers.blockTaps();
        return;
    }
    // Taps stay blocked a moment longer, so one made right on returning isn't judged as an answer.
    m_answers.blockTapsFor(Times::kTapBlockAfterReturn);
    m_speaking.listenAfterReturn();
}

// Rebuilds a room round from the players' reported state: first engine and scene for each player,
// then the overtake baseline, and after a pause the drive.
void RaceGame::resume()
{
    if (!m_online)
        return;
    const int finishLine = engine().stationCount() + 1;
    for (const RacePlayer &p : m_online->players) {
        mutateEngine([&p](RaceEngine &e) {
            e.sync(p.id, static_cast<int>(p.progress), static_cast<int>(p.mistakes), static_cast<int>(p.crosses), p.finish);
        });
        const auto racer = engine().racer(p.id);
        // Stays empty for a player the engine doesn't know. Otherwise the car stands at the last
        // passed station, so progress 2 is placed at 2 and later drives to 3, while a finished car
        // stands at the line.
        std::optional<int> at;
        if (racer)
            at = racer->finishTime ? finishLine : racer->progress;
        m_s.scene->place(p.id, at);
        m_s.scene->setMarks(p.id, racer ? racer->mistakes : 0);
        // The own racer is never marked offline from this list; a player who has left counts as
        // offline even if reported online.
        if (p.id != selfID())
            setOffline(p.id, !p.online || p.left.value_or(false));
    }
    // Set only after all players are synced, so progress made while away isn't announced as
    // overtaking.
    m_overtakes.reset(m_racers.standingsOrder());
    m_s.scene->showOverview(Times::kResumeOverview);
    Log::info(Log::Area::race, QStringLiteral("resume at station %1, elapsed %2 s")
                                   .arg(engine().me().progress + 1)
                                   .arg(static_cast<long long>(std::max(raceClock(), 0.0))));
    // The task runs after this method has returned, so finishLine is captured by value.
    m_tasks.after(Times::kResumeDriveOn, [this, finishLine] {
        showToast(tr("Here we go again!"));
        play(Effect::go);
        for (const auto &m : metas()) {
            if (!m.isSelf)
                moveOther(m.id);
        }
        // A racer who had already finished has no station left to drive to, so only the end of the
        // race remains to be checked.
        if (engine().isFinished()) {
            m_s.scene->move(selfID(), finishLine);
            checkRaceEnd();
        } else {
            drive();
        }
    });
}

void RaceGame::moveOther(const std::string &id)
{
    const auto racer = engine().racer(id);
    if (!racer)
        return;
    // Cars head for the station after the last passed one: progress 2 drives to 3. A finish time
    // sends the car to the line whatever its progress says.
    m_s.scene->move(id, racer->finishTime ? engine().stationCount() + 1 : racer->progress + 1);
}

void RaceGame::setOffline(const std::string &id, bool offline)
{
    // The signal follows a real change only, while the scene is told each time.
    if (m_racers.setOffline(id, offline))
        emit offlineChanged();
    m_s.scene->setAbsent(id, offline);
}

void RaceGame::showToast(const QString &text) { m_toast.show(text); }

// May be called at any time and as often as needed: it does nothing until the own racer has
// finished, no result or poll stands in the way and, online, the results are final.
void RaceGame::checkRaceEnd()
{
    if (!engine().isFinished() || m_showResult || pollOpen() || pollDecision() || (m_online && !resultsFinal()))
        return;
    // Offline racers aren't waited for. With two of three finished the race goes on while the
    // third is online, and ends once that racer finishes or drops out.
    for (const auto &racer : engine().racers()) {
        if (!racer.finishTime && !offline().contains(racer.id))
            return;
    }
    // Several calls can pass the checks before the poll opens and each adds a task; endOfRace()
    // therefore checks the poll again.
    m_tasks.after(Times::kBeforePoll, [this] { endOfRace(); });
}

void RaceGame::stop()
{
    // Cancelled first, so no waiting step can start a sound after the audio has been stopped.
    m_tasks.cancelAll();
    m_s.audio->stopAll();
}

// ---- Answers and finish

void RaceGame::pick(int option) { m_answers.pick(option); }

// Also the callback through which m_speaking hands over the verdict on a spoken answer.
void RaceGame::settle(RaceEngine::Answer answer) { m_answers.settle(answer); }

void RaceGame::resolve(bool correct) { m_answers.resolve(correct); }

// Called by m_answers once a station is over; closes the loop by starting the next drive or the
// finish.
void RaceGame::stationPassed()
{
    const RaceEngine::Racer &me = engine().me();
    // Sent before anything else moves, with the engine's counts as they stand after the station.
    sendMessage(RaceRequests::advance(me.progress, engine().isFinished(), me.mistakes, me.crosses));
    checkOvertakes();
    if (engine().isFinished()) {
        m_finish.finish();
        checkRaceEnd();
    } else {
        drive();
    }
}

void RaceGame::celebrate(int place) { m_finish.celebrate(place); }

// ---- Rivals

void RaceGame::startRivals()
{
    for (const Meta &m : metas()) {
        if (!m.isSelf)
            m_rivals.driveRival(m);
    }
}

// ---- Rematch poll

void RaceGame::endOfRace()
{
    if (pollOpen() || pollDecision())
        return;
    // Practice always gets the poll. Online it needs someone else present to vote; otherwise the
    // results follow at once.
    if (!m_online || othersPresent() > 0) {
        openPoll();
        return;
    }
    Log::info(Log::Area::race, QStringLiteral("finished alone in the room – no poll"));
    setShowResult(true);
}

void RaceGame::openPoll() { m_poll.open(); }

void RaceGame::closePoll(bool final) { m_poll.close(final); }

void RaceGame::rematchAgreed()
{
    showToast(tr("New round starts …"));
    // isHost may be unset, and then an online player counts as a guest. Practice and host start
    // the new round through m_onRematch. A guest sees the results, and a new race from the room
    // reaches m_onNewRace through handle().
    if (!m_online || (m_online->isHost && m_online->isHost())) {
        m_tasks.after(Times::kRematchHandOver, [this] {
            if (m_onRematch)
                m_onRematch();
        });
    } else {
        m_tasks.after(Times::kGuestResultsAfterYes, [this] { setShowResult(true); });
    }
}

void RaceGame::vote(bool yes)
{
    if (!m_poll.takesVotes())
        return;
    // The own vote is recorded here because handle() passes own echoes to m_room, not to
    // handleOther(), where the others' votes are counted.
    m_poll.record(selfID(), yes);
    play(Effect::pop);
    sendMessage(RaceRequests::vote(yes));
    closePoll(false);
}

// ---- Room events, horn, reactions

bool RaceGame::hideReactions() const { return m_s.settings->value(QStringLiteral("raceHideReactions"), false).toBool(); }

// Sorts by scope: race, ended and results concern the whole room and are handled before an id is
// required. The rest must name a racer of this round, and own echoes are split off before
// handleOther().
void RaceGame::handle(const RaceMessage &message)
{
    if (!m_online)
        return;
    if (message.t == race::protocol::type::race) {
        // A race with the current definition's id is no new race and is ignored. If the message
        // lists no players, those known from joining are used.
        if (message.definition && message.definition->id != m_definition.id && m_onNewRace)
            m_onNewRace(*message.definition, message.players.value_or(m_online->players));
        return;
    }
    if (message.t == race::protocol::type::ended) {
        showToast(tr("The host ended the race"));
        m_tasks.after(Times::kEndedToResults, [this] { setShowResult(true); });
        return;
    }
    if (message.t == race::protocol::type::results) {
        // These results can make resultsFinal() true, which checkRaceEnd() waits for online, so
        // the check has to follow.
        m_finish.results(m_room.results(message));
        checkOvertakes();
        checkRaceEnd();
        return;
    }
    if (!message.id)
        return;
    const Meta *other = meta(*message.id);
    if (!other)
        return;
    if (*message.id == selfID()) {
        m_room.ownEcho(message);
        return;
    }
    handleOther(message, *other);
}

void RaceGame::handleOther(const RaceMessage &message, const Meta &other)
{
    const std::string &id = other.id;
    if (message.t == race::protocol::type::advance) {
        // When m_room turns the report down, standings and race end stay unchecked.
        if (!m_room.advance(id, message))
            return;
        checkOvertakes();
        checkRaceEnd();
    } else if (message.t == race::protocol::type::mistake) {
        m_room.mistake(id, message);
    } else if (message.t == race::protocol::type::horn) {
        if (!hideReactions())
            otherHonked(id);
    } else if (message.t == race::protocol::type::emoji) {
        if (!hideReactions())
            m_s.scene->emoji(id, message.e.value_or(kDefaultEmoji));
    } else if (message.t == race::protocol::type::vote) {
        // Votes arriving while the poll takes none are dropped.
        if (!m_poll.takesVotes())
            return;
        m_poll.record(id, message.yes);
        closePoll(false);
    } else if (message.t == race::protocol::type::online) {
        // A message without the flag counts as a lost connection.
        const bool online = message.online.value_or(false);
        setOffline(id, !online);
        showToast(online ? tr("%1 is back").arg(name(id)) : tr("%1 lost connection").arg(name(id)));
        // The racer who dropped out may be the last one the race was waiting for.
        checkRaceEnd();
    } else if (message.t == race::protocol::type::left) {
        setOffline(id, true);
        showToast(tr("%1 left the race").arg(name(id)));
        checkRaceEnd();
    }
}

void RaceGame::otherHonked(const std::string &id)
{
    play(Effect::horn);
    m_s.scene->emoji(id, kHornMark);
    showToast(tr("%1 honks").arg(name(id)));
}

void RaceGame::sync(const std::vector<RacePlayer> &players)
{
    if (!m_online)
        return;
    for (const RacePlayer &p : players) {
        // The own state is kept by the local engine, so the room's record of it is skipped, as are
        // players unknown to this round.
        if (p.id == selfID() || !meta(p.id))
            continue;
        m_room.player(p);
        // Until the countdown ends the cars stay at the start; driveOff() then moves them to the
        // progress recorded here.
        if (!m_countdown.value())
            moveOther(p.id);
        setOffline(p.id, !p.online || p.left.value_or(false));
    }
    // Checked once after the loop, so the order is compared with every player's update in place.
    checkOvertakes();
    checkRaceEnd();
}

void RaceGame::checkOvertakes()
{
    const auto overtake = m_overtakes.look(m_racers.standingsOrder());
    // An overtake by or of a racer without an entry here stays silent.
    if (!overtake || !meta(overtake->other))
        return;
    if (overtake->movedUp) {
        showToast(tr("You passed %1").arg(name(overtake->other)));
        play(Effect::pop);
    } else {
        showToast(tr("%1 passed you").arg(name(overtake->other)));
    }
}

void RaceGame::honk()
{
    // On refusal nothing is played, shown or sent.
    if (!m_reactions.takeHorn())
        return;
    play(Effect::horn);
    m_s.scene->emoji(selfID(), kHornMark);
    showToast(tr("You honk"));
    sendMessage(RaceRequests::bare(race::protocol::type::horn));
}

void RaceGame::react(const QString &emoji)
{
    if (!m_reactions.takeReaction())
        return;
    // Shown on the own car at once, without waiting for the room.
    m_s.scene->emoji(selfID(), emoji.toStdString());
    sendMessage(RaceRequests::emoji(emoji.toStdString()));
}

// ---- Observed values

void RaceGame::setShowResult(bool value)
{
    // Several delayed tasks and the finish panel may all ask for the result; only a real change is
    // signalled.
    if (m_showResult == value)
        return;
    m_showResult = value;
    emit showResultChanged();
}

} // namespace quendal
