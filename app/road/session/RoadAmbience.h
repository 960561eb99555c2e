#pragma once
// The zone's loop under the road: started with the go sound at each drive, then ducked to the
// level and fade each moment of the gate cycle asks for.
#include "core/road/RoadSessionRules.h"

namespace quendal {

class GameSounds;
class RoadGame;

class RoadAmbience {
public:
    // The loop plays through `sounds`; its name follows the zone of `game`'s level.
    RoadAmbience(GameSounds &sounds, const RoadGame &game) : m_sounds(sounds), m_game(game) {}

    // The zone's loop at the drive's level, and the go sound.
    void start();
    void duck(RoadSessionRules::Ambience ambience);

private:
    GameSounds &m_sounds;
    const RoadGame &m_game;
};

} // namespace quendal
