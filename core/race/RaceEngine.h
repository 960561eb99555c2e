#pragma once
// The state of one race as the own device sees it: the own racer's station cycle
// (drive, task, second try, cross and penalty), every racer's progress and finish, and the
// ranking. Times are seconds on the race clock, measured by the caller from the race's start.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/race/RaceLimits.h"

namespace quendal {

class RaceEngine {
public:
    struct Racer {
        explicit Racer(std::string racerId) : id(std::move(racerId)) {}

        std::string id;
        int progress = 0; // stations passed, 0 to the station count
        int mistakes = 0;
        int crosses = 0; // tasks failed after the second mistake
        // Absent while racing, and for a racer a snapshot reported finished without a time.
        std::optional<double> finishTime;

        bool operator==(const Racer &) const = default;
    };

    struct Phase {
        enum class Kind { idle, driving, task, resolved, penalty, finished };
        Kind kind = Kind::idle;
        bool right = false; // the payload of `resolved`: answered right, or failed

        static constexpr Phase idle() { return {Kind::idle}; }
        static constexpr Phase driving() { return {Kind::driving}; }
        static constexpr Phase task() { return {Kind::task}; }
        static constexpr Phase resolved(bool right) { return {Kind::resolved, right}; }
        static constexpr Phase penalty() { return {Kind::penalty}; }
        static constexpr Phase finished() { return {Kind::finished}; }

        // The payload only counts for `resolved`.
        friend constexpr bool operator==(Phase a, Phase b)
        {
            return a.kind == b.kind && (a.kind != Kind::resolved || a.right == b.right);
        }
    };

    enum class Answer { right, secondTry, failed, ignored };

    // 1 to `race::maxStationCount` stations; the own racer first, then every other id in order
    // (ids equal to `selfID` are skipped, another id given twice gives two racers).
    RaceEngine(int stationCount, std::string selfID, const std::vector<std::string> &racerIDs);

    int stationCount() const { return m_stationCount; }
    // Every racer's counts stay within 0 to these, whatever a snapshot or a run of events says.
    int maxMistakes() const { return race::maxMistakesPerStation * m_stationCount; }
    int maxCrosses() const { return m_stationCount; }
    const std::string &selfID() const { return m_selfID; }
    Phase phase() const { return m_phase; }
    int attempt() const { return m_attempt; }
    const std::set<int> &wrongPicks() const { return m_wrongPicks; }
    const std::vector<Racer> &racers() const { return m_racers; }
    // Race-clock times at which the own racer passed each station.
    const std::vector<double> &stationTimes() const { return m_stationTimes; }

    const Racer &me() const;
    std::optional<Racer> racer(const std::string &id) const;
    // The station being driven to; none once all are passed.
    std::optional<int> currentStation() const;
    // Every racer has passed the last station.
    bool allFinished() const;
    bool isFinished() const { return m_phase == Phase::finished(); }
    // Finished racers by time (those with an unknown time after them), then the rest by
    // progress; ties by fewer mistakes, then by id. Crosses do not count.
    std::vector<Racer> standings() const;
    // 1-based place in the standings; none for an id that names no racer.
    std::optional<int> place(const std::string &id) const;

    // Own-racer cycle. Each does nothing (false / `ignored`) outside the phase it belongs to.
    bool start();
    bool arrive();
    // Picks option `option` when `correctOption` is the right one; a repeated wrong pick is ignored.
    Answer pick(int option, std::int64_t correctOption);
    // A judged answer without options (spoken, or false when time ran out).
    Answer answer(bool correct);
    // After a right answer moves on to the next station; after a failed one starts the penalty.
    void proceed(double t);
    void endPenalty(double t);
    // Passes the next station at `t`; the last one finishes the race.
    void advance(double t);

    // Events of other racers still on the road; unknown ids, finished racers and the own racer
    // (which follows its own cycle) are left alone.
    void remoteAdvance(const std::string &id, double t);
    void remoteMistake(const std::string &id, bool crossed);
    // Any racer, the own one included; counts are clamped to 0 and the maxima.
    void setCounts(const std::string &id, int mistakes, int crosses);
    // Sets the finish time of a racer that has passed the last station.
    void remoteFinish(const std::string &id, double t);
    // A server snapshot of one racer, its counts clamped as in `setCounts`. Refused (false) for
    // an unknown id, and for the own racer while it drives, answers or waits out a penalty.
    bool sync(const std::string &id, int progress, int mistakes, int crosses, std::optional<double> finishTime);

    bool operator==(const RaceEngine &) const = default;

private:
    const Racer *find(const std::string &id) const;
    Racer *find(const std::string &id);
    Racer &mine();
    // Passed the last station, whether or not its time is known.
    bool hasFinished(const Racer &r) const { return r.progress >= m_stationCount; }
    Answer wrongAnswer(std::optional<int> option);
    void applyCounts(Racer &r, int mistakes, int crosses) const;

    int m_stationCount;
    std::string m_selfID;
    Phase m_phase = Phase::idle();
    int m_attempt = 1;
    std::set<int> m_wrongPicks;
    std::vector<Racer> m_racers;
    std::vector<double> m_stationTimes;
};

} // namespace quendal
