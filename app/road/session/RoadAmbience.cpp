/*
 * Picks the loop from the zone of the game's current level and passes levels and fades on to the
 * sounds.
 */
#include "app/road/session/RoadAmbience.h"

#include <QString>

#include "app/road/model/RoadGame.h"
#include "app/road/scene/GameSounds.h"
#include "core/road/Zone.h"

namespace quendal {

void RoadAmbience::start()
{
    m_sounds.playAmbience(QStringLiteral("amb-") + QString::fromUtf8(rawValue(roadZone(m_game.level()))));
    // The drive's level goes through the same path as later ducking.
    duck(RoadSessionRules::kDriveAmbience);
    m_sounds.play(GameSoundEffect::of(GameSoundEffect::Kind::go));
}

void RoadAmbience::duck(RoadSessionRules::Ambience ambience)
{
    m_sounds.setAmbienceLevel(ambience.level);
    m_sounds.fadeAmbience(ambience.fade);
}

} // namespace quendal
