#pragma once
// The drive of a practice round's other racers: station by station, the ghost on its stored
// times, the rivals on seeded waits with their mistakes, crosses, reactions and horns, until each
// crosses the finish line.
#include <functional>
#include <memory>
#include <string>

#include "app/race/session/RaceRacers.h"
#include "app/race/session/RaceRoundTasks.h"
#include "app/race/session/RaceSceneTarget.h"
#include "core/race/RaceEngine.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {

class RacePracticeRivals {
public:
    // What the drive changes and tells beyond the scene.
    struct Hooks {
        // Changes the round's engine (the round notifies its observers).
        std::function<void(const std::function<void(RaceEngine &)> &)> changeEngine;
        // Seconds on the race clock.
        std::function<double()> raceClock;
        // A rival passed a station.
        std::function<void()> passed;
        // A rival crossed the finish line.
        std::function<void()> finished;
        // A rival honked.
        std::function<void(const std::string &id)> honked;
    };

    RacePracticeRivals(const RaceRacers &racers, int stationCount, std::shared_ptr<RaceSceneTarget> scene,
                       RaceRoundTasks &tasks, SeededGenerator &random, Hooks hooks);

    // Drives `rival` from the start to the finish line in a task of its own.
    void driveRival(const RaceRacerMeta &rival);

private:
    using Task = RaceRoundTasks::Task;

    void rivalStation(const Task &task, const RaceRacerMeta &rival, int index);
    void rivalPass(const Task &task, const RaceRacerMeta &rival, int index);
    void showMarks(const std::string &id);

    const RaceRacers &m_racers;
    int m_stationCount;
    std::shared_ptr<RaceSceneTarget> m_scene;
    RaceRoundTasks &m_tasks;
    SeededGenerator &m_random;
    Hooks m_hooks;
};

} // namespace quendal
