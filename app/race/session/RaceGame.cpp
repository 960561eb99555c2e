#include "app/race/session/RaceGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include <QPointer>
#include <QUuid>
#include <QVariantList>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/time/FutureReply.h"
#include "core/race/RaceEngineText.h"
#include "core/race/RaceRoundTimes.h"

namespace quendal {

namespace Times = RaceRoundTimes;

namespace {

// Before and after every moment the round meets.
constexpr Instant kDistantPast = Instant::fromReferenceSeconds(-1.0e12);
constexpr Instant kDistantFuture = Instant::fromReferenceSeconds(1.0e12);

std::vector<std::string> otherIDs(const std::vector<RaceRacerMeta> &metas)
{
    std::vector<std::string> ids;
    for (const auto &m : metas) {
        if (!m.isSelf)
            ids.push_back(m.id);
    }
    return ids;
}

QString text(std::string_view view) { return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size())); }

std::optional<QString> optionalText(const std::optional<std::string> &text)
{
    if (!text)
        return std::nullopt;
    return QString::fromStdString(*text);
}

Scheduler::Duration duration(double seconds)
{
    return Scheduler::Duration(std::llround(std::max(seconds, 0.0) * 1000.0));
}

} // namespace

RaceGame::RaceGame(RaceDefinition definition, std::optional<RaceOnline> online, Services services, QObject *parent)
    : RaceGameLink(parent),
      m_s(std::move(services)),
      m_definition(std::move(definition)),
      m_roundID(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
      m_online(std::move(online)),
      m_engine(1, "me", {}),
      m_hornsLeft(Times::kHorns),
      m_tapBlockedUntil(kDistantPast)
{
    if (!m_s.clock || !m_s.scheduler || !m_s.scene || !m_s.audio)
        throw std::invalid_argument("RaceGame needs a clock, a scheduler, a scene and audio");
    m_startedAt = now();
    if (!m_online) {
        m_selfID = std::string(RaceRoster::kPracticeSelfID);
        const std::string suffix = m_s.languageSuffix.value_or(LearnLanguage::current().suffix().toStdString());
        m_ghostTimes = storedGhostTimes(ghostKey(m_definition, suffix));
        const bool ghost = m_ghostTimes.size() == m_definition.stations.size();
        if (!ghost)
            m_ghostTimes.clear();
        m_metas = RaceRoster::practice(tr("You").toStdString(), tr("Ghost").toStdString(), ghost);
    } else {
        m_selfID = m_online->selfID;
        m_metas = RaceRoster::online(m_online->players, m_selfID);
        for (const RacePlayer &p : m_online->players) {
            if (!p.online)
                m_offline.insert(p.id);
        }
    }
    m_engine = RaceEngine(static_cast<int>(m_definition.stations.size()), m_selfID, otherIDs(m_metas));
}

RaceGame::~RaceGame() { stop(); }

std::string RaceGame::ghostKey(const RaceDefinition &definition, std::string_view languageSuffix)
{
    return RaceRoster::ghostKey(definition, languageSuffix);
}

std::vector<double> RaceGame::storedGhostTimes(const std::string &key)
{
    const QVariant stored = AppSettings::value(QString::fromStdString(key));
    std::vector<double> times;
    for (const QVariant &v : stored.toList()) {
        bool ok = false;
        const double t = v.toString().toDouble(&ok);
        if (!ok || !std::isfinite(t))
            return {};
        times.push_back(t);
    }
    return times;
}

int RaceGame::runningTasks() const
{
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto &weak) {
        const auto task = weak.lock();
        return task && !task->isCancelled();
    }));
}

// ---- Views

std::vector<RaceGame::Standing> RaceGame::standings() const
{
    std::vector<Standing> out;
    for (const auto &racer : m_engine.standings()) {
        if (const Meta *m = meta(racer.id))
            out.push_back({*m, racer});
    }
    return out;
}

int RaceGame::othersPresent() const
{
    return static_cast<int>(std::count_if(m_metas.begin(), m_metas.end(),
                                          [this](const Meta &m) { return !m.isSelf && !m_offline.contains(m.id); }));
}

std::vector<QString> RaceGame::waitingNames() const
{
    std::vector<QString> names;
    for (const auto &racer : m_engine.racers()) {
        if (racer.id != m_selfID && !racer.finishTime && !m_offline.contains(racer.id))
            names.push_back(name(racer.id));
    }
    return names;
}

QString RaceGame::name(const std::string &id) const
{
    const Meta *m = meta(id);
    return QString::fromStdString(m ? m->name : id);
}

std::optional<RaceStation> RaceGame::currentStation() const
{
    const int progress = m_engine.me().progress;
    if (progress >= m_engine.stationCount() || progress < 0
        || progress >= static_cast<int>(m_definition.stations.size()))
        return std::nullopt;
    return m_definition.stations[static_cast<std::size_t>(progress)];
}

double RaceGame::raceClock() const { return now().secondsSince(m_startedAt); }

const RaceGame::Meta *RaceGame::meta(const std::string &id) const
{
    const auto found = std::find_if(m_metas.begin(), m_metas.end(), [&id](const Meta &m) { return m.id == id; });
    return found == m_metas.end() ? nullptr : &*found;
}

std::vector<std::string> RaceGame::standingsOrder() const
{
    std::vector<std::string> ids;
    for (const auto &racer : m_engine.standings())
        ids.push_back(racer.id);
    return ids;
}

// ---- Tasks and helpers

RaceGame::Task RaceGame::addTask()
{
    std::erase_if(m_tasks, [](const auto &weak) { return weak.expired(); });
    Task task = LessonTask::make();
    m_tasks.push_back(task);
    return task;
}

void RaceGame::wait(const Task &task, double seconds, Step next)
{
    QPointer<RaceGame> self(this);
    std::weak_ptr<LessonTask> weak = task;
    LessonTask::sleep(task, *m_s.scheduler, duration(seconds), [self, weak, next = std::move(next)] {
        const auto alive = weak.lock();
        if (!self || !alive || alive->isCancelled())
            return;
        next();
    });
}

void RaceGame::after(double seconds, Step next) { wait(addTask(), seconds, std::move(next)); }

void RaceGame::play(Effect effect)
{
    m_s.audio->playEffect(RaceSounds::samples(effect));
    emit effectPlayed(effect);
}

void RaceGame::mutateEngine(const std::function<void(RaceEngine &)> &change)
{
    const RaceEngine before = m_engine;
    change(m_engine);
    if (!(before == m_engine))
        emit engineChanged();
}

void RaceGame::sendMessage(const RaceMessage &message)
{
    if (m_online)
        emit send(message);
}

// ---- Flow

void RaceGame::start()
{
    setStartedAt(m_online && m_online->raceStart ? *m_online->raceStart : now());
    std::vector<std::int64_t> numbers;
    for (const auto &station : m_definition.stations)
        numbers.push_back(station.number);
    m_s.scene->setRacers(m_metas, numbers);
    for (const auto &id : m_offline)
        m_s.scene->setAbsent(id, true);
    m_s.audio->warmMic();

    const Task clock = addTask();
    auto refresh = std::make_shared<std::function<void()>>();
    *refresh = [this, clock, weakRefresh = std::weak_ptr<std::function<void()>>(refresh)] {
        if (m_showResult)
            return;
        setElapsed(raceClock());
        if (const auto again = weakRefresh.lock())
            wait(clock, Times::kClockRefresh, [again] { (*again)(); });
    };
    (*refresh)();

    if (m_online && m_online->resume) {
        resume();
        return;
    }
    for (const auto &m : m_metas)
        m_s.scene->place(m.id, 0);
    m_s.scene->showOverview(Times::kStartOverview);
    setLastOrder(standingsOrder());
    const Task countdown = addTask();
    wait(countdown, Times::kBeforeCountdown, [this, countdown] { countdownStep(countdown, 3); });
}

void RaceGame::countdownStep(const Task &task, int value)
{
    if (value == 0) {
        startSignal(task);
        return;
    }
    setCountdown(value);
    play(Effect::tick);
    wait(task, Times::kCountdownStep, [this, task, value] { countdownStep(task, value - 1); });
}

void RaceGame::startSignal(const Task &task)
{
    setCountdown(0);
    play(Effect::go);
    setStartedAt(m_online && m_online->raceStart ? *m_online->raceStart : now());
    if (!m_online) {
        startRivals();
    } else {
        for (const auto &m : m_metas) {
            if (!m.isSelf)
                moveOther(m.id);
        }
    }
    drive();
    // The start signal goes even when the round is stopped meanwhile.
    QPointer<RaceGame> self(this);
    LessonTask::sleep(task, *m_s.scheduler, duration(Times::kStartSignal), [self] {
        if (self)
            self->setCountdown(std::nullopt);
    });
}

void RaceGame::drive()
{
    if (m_engine.me().progress >= m_engine.stationCount())
        return;
    bool started = false;
    mutateEngine([&started](RaceEngine &e) { started = e.start(); });
    if (!started)
        return;
    const int next = m_engine.me().progress + 1;
    Log::info(Log::Area::race, QStringLiteral("drive to station %1").arg(next));
    const double seconds = m_s.scene->move(m_selfID, next);
    m_s.scene->highlight(next);
    const Task task = addTask();
    wait(task, seconds, [this] {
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
                                   .arg(text(rawValue(station->kind))));
    playPrompt(*station, false);
}

void RaceGame::playPrompt(const RaceStation &station, bool again)
{
    switch (station.kind) {
    case RaceStationKind::speak:
        if (again)
            m_s.audio->stopListening();
        else
            m_s.audio->resetMic();
        listen(station);
        break;
    case RaceStationKind::article:
    case RaceStationKind::meaning:
    case RaceStationKind::hear:
    case RaceStationKind::form:
        if (station.word)
            m_s.audio->playWord(QString::fromStdString(*station.word));
        break;
    case RaceStationKind::gap:
        if (again)
            m_s.audio->speak(QString::fromStdString(station.resolution));
        break;
    case RaceStationKind::translate:
        break;
    case RaceStationKind::trueFalse:
    case RaceStationKind::compare:
        playSentence(station);
        break;
    }
}

void RaceGame::playSentence(const RaceStation &station)
{
    const QString prompt = QString::fromStdString(station.prompt);
    playClip(optionalText(station.audio), QString::fromStdString(station.level), addTask(), [this, prompt](bool played) {
        if (!played)
            m_s.audio->speak(prompt);
    });
}

void RaceGame::playClip(const std::optional<QString> &key, const QString &level, const Task &task,
                        std::function<void(bool played)> done)
{
    // The task waits for no timer here: the pending outcome keeps it.
    QPointer<RaceGame> self(this);
    onFutureResult(m_s.audio->playSentence(key, level), this,
                   [self, task, level, done = std::move(done)](const SentencePlayOutcome &outcome) {
                       if (!self || task->isCancelled())
                           return;
                       switch (outcome.kind) {
                       case SentencePlayOutcome::Case::played:
                           done(true);
                           return;
                       case SentencePlayOutcome::Case::noClip:
                           if (!outcome.packLoaded)
                               self->reportMissingPack(level);
                           break;
                       case SentencePlayOutcome::Case::playFailed:
                           Log::warn(Log::Area::voice, QStringLiteral("sentence ") + level
                                                           + QStringLiteral(" not playable (") + outcome.reason
                                                           + QStringLiteral(") → fallback"));
                           break;
                       }
                       done(false);
                   });
}

void RaceGame::listen(const RaceStation &station)
{
    const std::optional<Article> article = RaceRoster::leadingArticle(station.prompt);
    std::optional<QString> ipa;
    if (station.word)
        ipa = m_s.audio->ipa(QString::fromStdString(*station.word));
    const QString checked = QString::fromStdString(station.word.value_or(station.prompt));
    m_s.audio->stopListening();
    QPointer<RaceGame> self(this);
    m_s.audio->sayThenListen(QString::fromStdString(station.prompt), ipa, checked, article,
                             [self](const SpeakOutcome &outcome) {
                                 if (self)
                                     self->heard(outcome);
                             });
}

void RaceGame::heard(const SpeakOutcome &outcome)
{
    const auto station = currentStation();
    if (!station || station->kind != RaceStationKind::speak)
        return;
    const bool clean = !outcome.incomplete && !outcome.flagged();
    RaceEngine::Answer answer = RaceEngine::Answer::ignored;
    mutateEngine([&](RaceEngine &e) { answer = e.answer(clean); });
    Log::info(Log::Area::race, QStringLiteral("speech at station %1 clean=%2 → %3")
                                   .arg(station->number)
                                   .arg(clean ? QStringLiteral("true") : QStringLiteral("false"), text(raceAnswerName(answer))));
    if (answer == RaceEngine::Answer::secondTry) {
        after(Times::kSecondTry, [this, station] {
            if (m_engine.phase() == RaceEngine::Phase::task())
                listen(*station);
        });
    }
    settle(answer);
}

void RaceGame::replay()
{
    const auto station = currentStation();
    if (m_engine.phase() != RaceEngine::Phase::task() || !station)
        return;
    playPrompt(*station, true);
}

void RaceGame::skip()
{
    const auto station = currentStation();
    if (!station || station->kind != RaceStationKind::speak || m_engine.phase() != RaceEngine::Phase::task())
        return;
    Log::warn(Log::Area::race,
              QStringLiteral("speech station %1 skipped (check %2)").arg(station->number).arg(rawValue(m_s.audio->checkState())));
    m_s.audio->stopListening();
    RaceEngine::Answer answer = RaceEngine::Answer::ignored;
    mutateEngine([&answer](RaceEngine &e) {
        answer = e.answer(false);
        if (answer == RaceEngine::Answer::secondTry)
            answer = e.answer(false);
    });
    settle(answer);
}

void RaceGame::setActive(bool active)
{
    Log::info(Log::Area::race, QStringLiteral("app %1 at station %2, phase %3")
                                   .arg(active ? QStringLiteral("active") : QStringLiteral("inactive"))
                                   .arg(m_engine.me().progress + 1)
                                   .arg(QString::fromStdString(racePhaseName(m_engine.phase()))));
    if (!active) {
        setTapBlockedUntil(kDistantFuture);
        return;
    }
    setTapBlockedUntil(now().plusSeconds(Times::kTapBlockAfterReturn));
    const auto station = currentStation();
    if (m_engine.phase() != RaceEngine::Phase::task() || !station || station->kind != RaceStationKind::speak)
        return;
    after(Times::kListenAfterReturn, [this, station] {
        if (m_engine.phase() != RaceEngine::Phase::task())
            return;
        const SpeakCheckState state = m_s.audio->checkState();
        if (state == SpeakCheckState::listening || state == SpeakCheckState::assessing)
            return;
        Log::info(Log::Area::race, QStringLiteral("listening again after return"));
        m_s.audio->warmMic();
        listen(*station);
    });
}

void RaceGame::resume()
{
    if (!m_online)
        return;
    const int finishLine = m_engine.stationCount() + 1;
    for (const RacePlayer &p : m_online->players) {
        mutateEngine([&p](RaceEngine &e) {
            e.sync(p.id, static_cast<int>(p.progress), static_cast<int>(p.mistakes), static_cast<int>(p.crosses), p.finish);
        });
        const auto racer = m_engine.racer(p.id);
        std::optional<int> at;
        if (racer)
            at = racer->finishTime ? finishLine : racer->progress;
        m_s.scene->place(p.id, at);
        m_s.scene->setMarks(p.id, racer ? racer->mistakes : 0);
        if (p.id != m_selfID)
            setOffline(p.id, !p.online || p.left.value_or(false));
    }
    setLastOrder(standingsOrder());
    m_s.scene->showOverview(Times::kResumeOverview);
    Log::info(Log::Area::race, QStringLiteral("resume at station %1, elapsed %2 s")
                                   .arg(m_engine.me().progress + 1)
                                   .arg(static_cast<long long>(std::max(raceClock(), 0.0))));
    after(Times::kResumeDriveOn, [this, finishLine] {
        showToast(tr("Here we go again!"));
        play(Effect::go);
        for (const auto &m : m_metas) {
            if (!m.isSelf)
                moveOther(m.id);
        }
        if (m_engine.isFinished()) {
            m_s.scene->move(m_selfID, finishLine);
            checkRaceEnd();
        } else {
            drive();
        }
    });
}

void RaceGame::moveOther(const std::string &id)
{
    const auto racer = m_engine.racer(id);
    if (!racer)
        return;
    m_s.scene->move(id, racer->finishTime ? m_engine.stationCount() + 1 : racer->progress + 1);
}

void RaceGame::setOffline(const std::string &id, bool offline)
{
    const bool changed = offline ? m_offline.insert(id).second : m_offline.erase(id) > 0;
    if (changed)
        emit offlineChanged();
    m_s.scene->setAbsent(id, offline);
}

void RaceGame::showToast(const QString &text)
{
    setToast(text);
    after(Times::kToast, [this, text] {
        if (m_toast == text)
            setToast(std::nullopt);
    });
}

void RaceGame::checkRaceEnd()
{
    if (!m_engine.isFinished() || m_showResult || m_pollOpen || m_pollDecision || (m_online && !m_resultsFinal))
        return;
    for (const auto &racer : m_engine.racers()) {
        if (!racer.finishTime && !m_offline.contains(racer.id))
            return;
    }
    after(Times::kBeforePoll, [this] { endOfRace(); });
}

void RaceGame::stop()
{
    for (const auto &weak : std::exchange(m_tasks, {})) {
        if (const auto task = weak.lock())
            task->cancel();
    }
    m_s.audio->stopAll();
}

// ---- Observed values

#define RACE_SETTER(Name, Type, member, Signal)                                                                        \
    void RaceGame::Name(Type value)                                                                                    \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = std::move(value);                                                                                     \
        emit Signal();                                                                                                 \
    }

RACE_SETTER(setPenaltyRemaining, int, m_penaltyRemaining, penaltyRemainingChanged)
RACE_SETTER(setHornsLeft, int, m_hornsLeft, hornsLeftChanged)
RACE_SETTER(setHornBlocked, bool, m_hornBlocked, hornBlockedChanged)
RACE_SETTER(setReactionBlocked, bool, m_reactionBlocked, reactionBlockedChanged)
RACE_SETTER(setElapsed, double, m_elapsed, elapsedChanged)
RACE_SETTER(setToast, std::optional<QString>, m_toast, toastChanged)
RACE_SETTER(setShowResult, bool, m_showResult, showResultChanged)
RACE_SETTER(setCountdown, std::optional<int>, m_countdown, countdownChanged)
RACE_SETTER(setPollOpen, bool, m_pollOpen, pollOpenChanged)
RACE_SETTER(setPollDecision, std::optional<bool>, m_pollDecision, pollDecisionChanged)
RACE_SETTER(setLastOrder, std::vector<std::string>, m_lastOrder, lastOrderChanged)
RACE_SETTER(setResultsFinal, bool, m_resultsFinal, resultsFinalChanged)
RACE_SETTER(setCelebrated, bool, m_celebrated, celebratedChanged)
RACE_SETTER(setTapBlockedUntil, Instant, m_tapBlockedUntil, tapBlockedUntilChanged)
RACE_SETTER(setStartedAt, Instant, m_startedAt, startedAtChanged)

#undef RACE_SETTER

} // namespace quendal
