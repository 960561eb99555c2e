/*
 * Moves the own racer through each station as a small state machine and keeps the other racers up
 * to date from events and snapshots. The normal path is start, arrive, then pick or answer, then
 * proceed; a failed task goes through endPenalty before the station counts as passed. Both ways
 * meet in advance, which alone moves the own racer on during play and decides between the next
 * station and the finish. Remote events change only the racer list, and the standings are worked
 * out from that list on each call.
 */
#include "core/race/RaceEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/numeric/Saturating.h"

namespace quendal {
namespace {

// A time that cannot be ordered is no time at all (it would break the ranking's sort).
std::optional<double> knownTime(std::optional<double> t)
{
    if (t && std::isfinite(*t))
        return t;
    return std::nullopt;
}

// With 10 stations, a racer finished at 61.0 comes first, then one finished without a time, then
// one at progress 9. The second beats the third because its progress is 10. The id comes last so
// that different racers never tie.
bool ranksBefore(const RaceEngine::Racer &x, const RaceEngine::Racer &y)
{
    if (x.finishTime.has_value() != y.finishTime.has_value())
        return x.finishTime.has_value();
    if (x.finishTime) {
        if (*x.finishTime != *y.finishTime)
            return *x.finishTime < *y.finishTime;
    } else if (x.progress != y.progress) {
        return x.progress > y.progress;
    }
    if (x.mistakes != y.mistakes)
        return x.mistakes < y.mistakes;
    return x.id < y.id;
}

} // namespace

// The own racer goes in first and no method removes racers, so the list is never empty and the
// fallback in me() has an element to return.
RaceEngine::RaceEngine(int stationCount, std::string selfID, const std::vector<std::string> &racerIDs)
    : m_stationCount(std::clamp(stationCount, 1, race::maxStationCount))
    , m_selfID(std::move(selfID))
{
    m_racers.emplace_back(m_selfID);
    for (const auto &id : racerIDs)
        if (id != m_selfID)
            m_racers.emplace_back(id);
}

const RaceEngine::Racer *RaceEngine::find(const std::string &id) const
{
    auto it = std::find_if(m_racers.begin(), m_racers.end(), [&](const Racer &r) { return r.id == id; });
    return it == m_racers.end() ? nullptr : &*it;
}

RaceEngine::Racer *RaceEngine::find(const std::string &id)
{
    // Casting const away is valid here because this overload runs on a non-const engine.
    return const_cast<Racer *>(std::as_const(*this).find(id));
}

RaceEngine::Racer &RaceEngine::mine()
{
    return const_cast<Racer &>(std::as_const(*this).me());
}

const RaceEngine::Racer &RaceEngine::me() const
{
    const Racer *r = find(m_selfID);
    return r ? *r : m_racers.front();
}

std::optional<RaceEngine::Racer> RaceEngine::racer(const std::string &id) const
{
    if (const Racer *r = find(id))
        return *r;
    return std::nullopt;
}

std::optional<int> RaceEngine::currentStation() const
{
    const int progress = me().progress;
    if (progress < m_stationCount)
        return progress;
    return std::nullopt;
}

bool RaceEngine::allFinished() const
{
    return std::all_of(m_racers.begin(), m_racers.end(), [&](const Racer &r) { return hasFinished(r); });
}

std::vector<RaceEngine::Racer> RaceEngine::standings() const
{
    std::vector<Racer> order = m_racers;
    // Stable, so two racers given the same id keep their joining order if all else is equal.
    std::stable_sort(order.begin(), order.end(), ranksBefore);
    return order;
}

std::optional<int> RaceEngine::place(const std::string &id) const
{
    const auto order = standings();
    auto it = std::find_if(order.begin(), order.end(), [&](const Racer &r) { return r.id == id; });
    if (it == order.end())
        return std::nullopt;
    return static_cast<int>(it - order.begin()) + 1;
}

bool RaceEngine::start()
{
    if (m_phase != Phase::idle() || me().progress >= m_stationCount)
        return false;
    m_phase = Phase::driving();
    m_attempt = 1;
    m_wrongPicks.clear();
    return true;
}

bool RaceEngine::arrive()
{
    if (m_phase != Phase::driving())
        return false;
    m_phase = Phase::task();
    m_attempt = 1;
    m_wrongPicks.clear();
    return true;
}

// The first mistake leaves the phase at task, so the same task can be answered again. Failing a
// station therefore adds two mistakes but one cross.
RaceEngine::Answer RaceEngine::wrongAnswer(std::optional<int> option)
{
    Racer &self = mine();
    self.mistakes = plusOneUpTo(self.mistakes, maxMistakes());
    if (m_attempt == 1) {
        m_attempt = 2;
        // A spoken or timed-out answer has no option to rule out.
        if (option)
            m_wrongPicks.insert(*option);
        return Answer::secondTry;
    }
    self.crosses = plusOneUpTo(self.crosses, maxCrosses());
    m_phase = Phase::resolved(false);
    return Answer::failed;
}

RaceEngine::Answer RaceEngine::pick(int option, std::int64_t correctOption)
{
    // Ignoring an option already marked wrong keeps a double tap from using up the second try.
    if (m_phase != Phase::task() || m_wrongPicks.count(option))
        return Answer::ignored;
    if (option == correctOption) {
        m_phase = Phase::resolved(true);
        return Answer::right;
    }
    return wrongAnswer(option);
}

RaceEngine::Answer RaceEngine::answer(bool correct)
{
    if (m_phase != Phase::task())
        return Answer::ignored;
    if (correct) {
        m_phase = Phase::resolved(true);
        return Answer::right;
    }
    return wrongAnswer(std::nullopt);
}

void RaceEngine::proceed(double t)
{
    // A right answer passes the station at once. A failed one passes it only when the penalty
    // ends, so the penalty's duration is part of the racer's time.
    if (m_phase == Phase::resolved(true))
        advance(t);
    else if (m_phase == Phase::resolved(false))
        m_phase = Phase::penalty();
}

void RaceEngine::endPenalty(double t)
{
    if (m_phase == Phase::penalty())
        advance(t);
}

// Does not look at the phase, so a direct call passes a station from any phase. The attempt and
// the wrong picks stay as they were until start resets them.
void RaceEngine::advance(double t)
{
    Racer &self = mine();
    // Progress never passes the last station, whoever calls.
    if (self.progress >= m_stationCount)
        return;
    self.progress += 1;
    m_stationTimes.push_back(t);
    if (self.progress >= m_stationCount) {
        // A time that is not finite still finishes the race, only without a known time.
        self.finishTime = knownTime(t);
        m_phase = Phase::finished();
    } else {
        m_phase = Phase::idle();
    }
}

void RaceEngine::remoteAdvance(const std::string &id, double t)
{
    Racer *r = find(id);
    if (!r || id == m_selfID || hasFinished(*r))
        return;
    r->progress = std::min(r->progress + 1, m_stationCount);
    if (r->progress == m_stationCount)
        r->finishTime = knownTime(t);
}

void RaceEngine::remoteMistake(const std::string &id, bool crossed)
{
    Racer *r = find(id);
    if (!r || id == m_selfID || hasFinished(*r))
        return;
    r->mistakes = plusOneUpTo(r->mistakes, maxMistakes());
    if (crossed)
        r->crosses = plusOneUpTo(r->crosses, maxCrosses());
}

void RaceEngine::setCounts(const std::string &id, int mistakes, int crosses)
{
    if (Racer *r = find(id))
        applyCounts(*r, mistakes, crosses);
}

void RaceEngine::applyCounts(Racer &r, int mistakes, int crosses) const
{
    r.mistakes = std::clamp(mistakes, 0, maxMistakes());
    r.crosses = std::clamp(crosses, 0, maxCrosses());
}

// Replaces the time remoteAdvance noted at the last station. A finish that arrives before that
// last advance has no effect, since the racer does not count as finished yet.
void RaceEngine::remoteFinish(const std::string &id, double t)
{
    Racer *r = find(id);
    if (r && hasFinished(*r) && std::isfinite(t))
        r->finishTime = t;
}

bool RaceEngine::sync(const std::string &id, int progress, int mistakes, int crosses, std::optional<double> finishTime)
{
    Racer *r = find(id);
    if (!r)
        return false;
    // With 10 stations, a reported 12 is stored as 10 and finished, and -2 is stored as 0.
    const bool finished = std::max(progress, 0) >= m_stationCount;
    // This check comes before any write, so a refused snapshot changes nothing.
    if (id == m_selfID) {
        // A snapshot never interrupts a drive, a task or a penalty.
        if (m_phase != Phase::idle() && m_phase != Phase::finished())
            return false;
        m_attempt = 1;
        m_wrongPicks.clear();
        // A snapshot with less progress can take a finished own racer back to idle, from where
        // start works again.
        m_phase = finished ? Phase::finished() : Phase::idle();
    }
    r->progress = std::min(std::max(progress, 0), m_stationCount);
    applyCounts(*r, mistakes, crosses);
    // A racer set back onto the road must lose its time, or it would still rank among the
    // finishers.
    if (!finished)
        r->finishTime.reset();
    else if (auto t = knownTime(finishTime))
        r->finishTime = t;
    // Otherwise the racer keeps the time it had, or stays without one: a made-up time of 0
    // would rank it first, ahead of everyone who really finished.
    return true;
}

} // namespace quendal
