#pragma once
// The own finish of a round: the local place and its log line, the car past the finish line,
// the ghost times a practice round stores, the server's final results of an online one, and the
// celebration — once, a moment after a practice finish, on the results online.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "app/race/session/RaceGhostTimes.h"
#include "app/race/session/RaceRacers.h"
#include "app/race/session/RaceRoundTasks.h"
#include "app/race/session/RaceSceneTarget.h"
#include "core/race/RaceSounds.h"

namespace quendal {

class RaceFinish : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(RaceSoundEffect)> play;
        // Touch feedback: success or error.
        std::function<void(bool success)> haptic;
    };

    // A practice finish stores the engine's station times under `ghostKey` in `ghosts`.
    RaceFinish(const RaceRacers &racers, bool practice, std::string ghostKey, RaceGhostTimes ghosts,
               std::shared_ptr<RaceSceneTarget> scene, RaceRoundTasks &tasks, Hooks hooks, QObject *parent = nullptr);

    bool celebrated() const { return m_celebrated; }
    // The server's results arrived (online only).
    bool resultsFinal() const { return m_resultsFinal; }

    // The engine counted the last station.
    void finish();
    // The celebration for `place`; nothing once it ran.
    void celebrate(int place);
    // The server's final results, with the own place they give, if any.
    void results(std::optional<int> ownPlace);

signals:
    void celebratedChanged();
    void resultsFinalChanged();

private:
    int localPlace() const;
    void setCelebrated(bool value);
    void setResultsFinal(bool value);

    const RaceRacers &m_racers;
    bool m_practice;
    std::string m_ghostKey;
    RaceGhostTimes m_ghosts;
    std::shared_ptr<RaceSceneTarget> m_scene;
    RaceRoundTasks &m_tasks;
    Hooks m_hooks;
    bool m_celebrated = false;
    bool m_resultsFinal = false;
};

} // namespace quendal
