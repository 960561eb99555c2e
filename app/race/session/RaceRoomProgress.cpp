/*
 * Applies the room's messages to the engine through the changeEngine hook, then brings marks and
 * cars into line with what the engine holds. The hook must run the change before it returns: the
 * changes capture local variables by reference, and the engine is read again right afterwards.
 * Counts missing from another racer's message are filled in from the engine's present ones. The
 * own racer's echoes are merged with the local counts, while the final results replace them.
 */
#include "app/race/session/RaceRoomProgress.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/race/protocol/RaceMessageTypes.h"

namespace quendal {

namespace {

int count(const std::optional<std::int64_t> &value, int fallback)
{
    return value ? static_cast<int>(*value) : fallback;
}

} // namespace

RaceRoomProgress::RaceRoomProgress(const RaceRacers &racers, std::shared_ptr<RaceSceneTarget> scene, Hooks hooks)
    : m_racers(racers), m_scene(std::move(scene)), m_hooks(std::move(hooks))
{
}

void RaceRoomProgress::showMarks(const std::string &id)
{
    const auto racer = m_racers.engine().racer(id);
    m_scene->setMarks(id, racer ? racer->mistakes : 0);
}

void RaceRoomProgress::ownEcho(const RaceMessage &message)
{
    const std::string &self = m_racers.selfID();
    if (message.mistakes && message.crosses) {
        // Counts only grow in a round: a late echo of an earlier own message must not take
        // back the mistakes made since (the next own message would report them lost).
        const RaceEngine::Racer &me = m_racers.engine().me();
        // With 3 mistakes here and an echo that says 2, the count stays at 3.
        const int mistakes = std::max(me.mistakes, static_cast<int>(*message.mistakes));
        const int crosses = std::max(me.crosses, static_cast<int>(*message.crosses));
        m_hooks.changeEngine([&](RaceEngine &e) { e.setCounts(self, mistakes, crosses); });
    }
    // The finish is handled apart from the counts, so an echo without counts can still bring the
    // finish time.
    if (message.t == race::protocol::type::advance && message.finished.value_or(false) && message.time)
        m_hooks.changeEngine([&](RaceEngine &e) { e.remoteFinish(self, *message.time); });
}

bool RaceRoomProgress::advance(const std::string &id, const RaceMessage &message)
{
    if (!message.progress)
        return false;
    const auto racer = m_racers.engine().racer(id);
    const int mistakes = racer ? racer->mistakes : 0;
    const int crosses = racer ? racer->crosses : 0;
    const bool finished = message.finished.value_or(false);
    // A finished racer is put at the full station count, whatever progress the message names.
    const int progress = finished ? m_racers.engine().stationCount() : static_cast<int>(*message.progress);
    m_hooks.changeEngine([&](RaceEngine &e) {
        e.sync(id, progress, count(message.mistakes, mistakes), count(message.crosses, crosses),
               finished ? message.time : std::nullopt);
    });
    const auto after = m_racers.engine().racer(id);
    if (after && after->mistakes != mistakes)
        m_scene->setMarks(id, after->mistakes);
    // Comes after the engine change, since the car goes to where the engine has the racer.
    m_hooks.moveOther(id);
    return true;
}

void RaceRoomProgress::mistake(const std::string &id, const RaceMessage &message)
{
    const auto racer = m_racers.engine().racer(id);
    const int mistakes = racer ? racer->mistakes : 0;
    const int crosses = racer ? racer->crosses : 0;
    const bool cross = message.cross.value_or(false);
    m_hooks.changeEngine([&](RaceEngine &e) {
        // Counts in the message win. Without them one mistake is added, and one cross if it was
        // one: 2 mistakes and 1 cross become 3 and 2.
        e.setCounts(id, count(message.mistakes, mistakes + 1), count(message.crosses, crosses + (cross ? 1 : 0)));
    });
    showMarks(id);
    if (cross)
        m_scene->cross(id);
}

void RaceRoomProgress::player(const RacePlayer &player)
{
    const RaceEngine &engine = m_racers.engine();
    // Read before the change, to tell afterwards whether the marks need drawing again.
    const auto before = engine.racer(player.id);
    const int progress = player.finished ? engine.stationCount() : static_cast<int>(player.progress);
    m_hooks.changeEngine([&](RaceEngine &e) {
        e.sync(player.id, progress, static_cast<int>(player.mistakes), static_cast<int>(player.crosses), player.finish);
    });
    const auto after = engine.racer(player.id);
    // Marks are also set when the racer appears in the engine or drops out of it; with no racer
    // left they go to 0.
    if (before.has_value() != after.has_value() || (before && after && before->mistakes != after->mistakes))
        m_scene->setMarks(player.id, after ? after->mistakes : 0);
}

std::optional<int> RaceRoomProgress::results(const RaceMessage &message)
{
    const std::string &self = m_racers.selfID();
    std::optional<int> ownPlace;
    for (const RacePlayer &p : message.players.value_or(std::vector<RacePlayer>{})) {
        if (p.id == self) {
            m_hooks.changeEngine([&](RaceEngine &e) {
                // No maximum is taken here, unlike in ownEcho(): the final counts apply even where
                // they are lower than the local ones.
                e.setCounts(self, static_cast<int>(p.mistakes), static_cast<int>(p.crosses));
                if (p.finish)
                    e.remoteFinish(self, *p.finish);
            });
            if (p.place)
                ownPlace = static_cast<int>(*p.place);
        } else if (m_racers.meta(p.id)) {
            // Entries without a meta are passed over. For the others the marks are set once more
            // even if player() saw no change, so the scene ends up with the final count.
            player(p);
            m_scene->setMarks(p.id, static_cast<int>(p.mistakes));
            m_hooks.moveOther(p.id);
        }
    }
    return ownPlace;
}

} // namespace quendal
