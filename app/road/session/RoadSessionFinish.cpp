// The end of a road: audio off, the finish sound and haptic, the run merged into the road's stored
// progress and the summary line.
#include "app/foundation/log/Log.h"
#include "app/road/session/RoadProgressStore.h"
#include "app/road/session/RoadSession.h"
#include "core/road/RoadSessionLines.h"

namespace quendal {

void RoadSession::finishRoad()
{
    stopAudio(true);
    if (m_sounds->enabled() && m_sounds->startEngine())
        m_sounds->play(GameSoundEffect::of(GameSoundEffect::Kind::finish));
    m_s.haptic(Haptics::Notification::success);
    const RoadGame::Level &level = m_game->level();
    auto loaded = RoadProgressStore::load();
    RoadProgressMap progress = loaded.isOk() ? std::move(loaded).value() : RoadProgressMap{};
    RoadProgress &record = progress[level.id];
    record = record.finished(m_game->firstTryCount(), m_game->stars(), std::int64_t(level.words.size()), now());
    RoadProgressStore::save(progress);
    Log::line(QString::fromStdString(
        RoadSessionLines::finished(level.id, m_game->stars(), m_game->skips(), m_game->bestStreak())));
    emit roadFinished();
}

} // namespace quendal
