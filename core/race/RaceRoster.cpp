/*
 * Builds the list of racers shown in a round, and derives a settings key and a German article from
 * plain values. The functions share no state and do not call each other. Both list builders take a
 * racer's lane from the list's size just before appending, so lane and index stay equal.
 */
#include "core/race/RaceRoster.h"

#include <algorithm>

namespace quendal::RaceRoster {

std::vector<RaceRacerMeta> practice(const std::string &selfName, const std::string &ghostName, bool withGhost)
{
    std::vector<RaceRacerMeta> out;
    const auto add = [&out](std::string id, std::string name, std::string color, bool self, bool ghost) {
        // Read before the push, so the bots close up without a ghost: Anna gets lane 1 instead of
        // 2.
        const int lane = static_cast<int>(out.size());
        out.push_back({std::move(id), std::move(name), std::move(color), self, ghost, lane, std::nullopt});
    };
    add(std::string(kPracticeSelfID), selfName, "blue", true, false);
    if (withGhost)
        add(std::string(kGhostID), ghostName, "orange", false, true);
    add("bot-Anna", "Anna", "green", false, false);
    add("bot-Murat", "Murat", "red", false, false);
    add("bot-Sara", "Sara", "amber", false, false);
    return out;
}

std::vector<RaceRacerMeta> online(const std::vector<RacePlayer> &players, const std::string &selfID)
{
    // Sorting needs a copy, as the caller's list is const; lanes 0, 2, 5 come out as 0, 1, 2.
    std::vector<RacePlayer> sorted = players;
    std::stable_sort(sorted.begin(), sorted.end(), [](const RacePlayer &a, const RacePlayer &b) { return a.lane < b.lane; });
    std::vector<RaceRacerMeta> out;
    for (const RacePlayer &p : sorted) {
        const int lane = static_cast<int>(out.size());
        out.push_back({p.id, p.displayName(), p.color, p.id == selfID, false, lane, p.league});
    }
    return out;
}

std::string ghostKey(const RaceDefinition &definition, std::string_view languageSuffix)
{
    std::string key = "raceGhost";
    key += languageSuffix;
    key += "-" + definition.level;
    key += "-" + std::string(rawValue(definition.mode));
    key += "-" + std::to_string(definition.stations.size());
    // A mixed focus adds nothing, so it shares its key with a definition that has no focus.
    if (definition.focus && *definition.focus != RaceFocus::mixed)
        key += "-" + std::string(rawValue(*definition.focus));
    return key;
}

std::optional<Article> leadingArticle(std::string_view prompt)
{
    // The trailing space keeps longer words out: "dieser Tag" does not match "die ". The
    // comparison is case-sensitive.
    static constexpr std::pair<std::string_view, Article> articles[] = {
        {"der ", Article::der}, {"die ", Article::die}, {"das ", Article::das}};
    for (const auto &[text, article] : articles) {
        if (prompt.starts_with(text))
            return article;
    }
    return std::nullopt;
}

} // namespace quendal::RaceRoster
