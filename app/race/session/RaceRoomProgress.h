#pragma once
// The room's reports of how far the racers are, applied to the round's engine and the cars'
// mistake marks: others' advances and mistakes, the echoes of the own messages (counts only ever
// grow), snapshots of the players and the server's final results.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/race/session/RaceRacers.h"
#include "app/race/session/RaceSceneTarget.h"
#include "core/race/RaceEngine.h"
#include "core/race/RaceMessage.h"

namespace quendal {

class RaceRoomProgress {
public:
    struct Hooks {
        // Changes the round's engine (the round notifies its observers).
        std::function<void(const std::function<void(RaceEngine &)> &)> changeEngine;
        // Moves another racer's car to where the engine has it.
        std::function<void(const std::string &id)> moveOther;
    };

    RaceRoomProgress(const RaceRacers &racers, std::shared_ptr<RaceSceneTarget> scene, Hooks hooks);

    // The echo of an own "advance" or "mistake".
    void ownEcho(const RaceMessage &message);
    // Another racer's "advance"; false when it carries no progress (nothing changes then).
    bool advance(const std::string &id, const RaceMessage &message);
    // Another racer's "mistake", a cross when the message says so.
    void mistake(const std::string &id, const RaceMessage &message);
    // Another racer's state from a snapshot of the room.
    void player(const RacePlayer &player);
    // The server's final results; the own place they give, if any.
    std::optional<int> results(const RaceMessage &message);

private:
    void showMarks(const std::string &id);

    const RaceRacers &m_racers;
    std::shared_ptr<RaceSceneTarget> m_scene;
    Hooks m_hooks;
};

} // namespace quendal
