/*
 * Checks who takes part in a race and in which lane, both for practice with a ghost and rivals and
 * for players sent by the server. It also covers the key under which a ghost belongs to one kind
 * of race, and the search for an article at the start of a prompt. The helpers reduce definitions
 * and rosters to the parts that matter here.
 */
#include <gtest/gtest.h>

#include "core/race/RaceRoster.h"
#include "support/RaceTestPlayers.h"

using namespace quendal;
using quendal::test::racePlayer;

namespace {

// Stations get nothing but their number, counted from 1, since the ghost key depends on how many
// there are and not on what they ask.
RaceDefinition definition(std::string level, RaceMode mode, int stations, std::optional<RaceFocus> focus)
{
    RaceDefinition d;
    d.id = "R";
    d.level = std::move(level);
    d.mode = mode;
    d.focus = focus;
    for (int i = 1; i <= stations; ++i)
        d.stations.push_back(RaceStation{.number = i});
    return d;
}

std::vector<std::string> ids(const std::vector<RaceRacerMeta> &metas)
{
    std::vector<std::string> out;
    for (const auto &m : metas)
        out.push_back(m.id);
    return out;
}

} // namespace

TEST(RaceRoster, GhostKeysNameLanguageLevelModeStationsAndFocus)
{
    const struct {
        RaceDefinition d;
        std::string suffix;
        std::string key;
    } cases[] = {
        {definition("A1", RaceMode::mixed, 10, RaceFocus::grammar), "", "raceGhost-A1-mixed-10-grammar"},
        {definition("A1", RaceMode::mixed, 10, RaceFocus::mixed), "", "raceGhost-A1-mixed-10"},
        {definition("A1", RaceMode::mixed, 10, std::nullopt), "", "raceGhost-A1-mixed-10"},
        {definition("A1", RaceMode::mixed, 10, std::nullopt), "-en", "raceGhost-en-A1-mixed-10"},
        {definition("B2", RaceMode::speaking, 5, RaceFocus::vocabulary), "-fa", "raceGhost-fa-B2-speaking-5-vocabulary"},
        {definition("A2", RaceMode::silent, 7, std::nullopt), "", "raceGhost-A2-silent-7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RaceRoster::ghostKey(c.d, c.suffix), c.key);
}

TEST(RaceRoster, PracticeHasMeTheOptionalGhostAndThreeRivalsInLanes)
{
    const auto without = RaceRoster::practice("You", "Ghost", false);
    // Order matters here: the position in the list is also the lane, as the loop below checks.
    EXPECT_EQ(ids(without), (std::vector<std::string>{"me", "bot-Anna", "bot-Murat", "bot-Sara"}));
    for (std::size_t i = 0; i < without.size(); ++i)
        EXPECT_EQ(without[i].lane, static_cast<int>(i));
    EXPECT_TRUE(without[0].isSelf);
    EXPECT_EQ(without[0].color, "blue");

    const auto with = RaceRoster::practice("You", "Ghost", true);
    EXPECT_EQ(ids(with), (std::vector<std::string>{"me", "ghost", "bot-Anna", "bot-Murat", "bot-Sara"}));
    EXPECT_TRUE(with[1].isGhost);
    EXPECT_EQ(with[1].color, "orange");
    // The ghost takes lane 1 and pushes the rivals outwards, so bot-Sara moves from lane 3 to lane
    // 4.
    EXPECT_EQ(with[4].lane, 4);
    EXPECT_EQ(with[4].color, "amber");
}

TEST(RaceRoster, OnlinePlayersAreRenumberedInLaneOrder)
{
    auto b = racePlayer("b", 0);
    b.country = "DE";
    // The server's lanes may have gaps and come in any order. Lanes 2, 0 and 5 are sorted to b, a,
    // c and then numbered 0, 1, 2, so no lane stays empty.
    const auto metas = RaceRoster::online({racePlayer("a", 2), b, racePlayer("c", 5, false)}, "a");
    EXPECT_EQ(ids(metas), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(metas[0].lane, 0);
    EXPECT_EQ(metas[1].lane, 1);
    EXPECT_EQ(metas[2].lane, 2);
    EXPECT_TRUE(metas[1].isSelf);
    EXPECT_FALSE(metas[0].isSelf);
    // The roster takes the display name, which puts the flag in front, and not the bare name.
    EXPECT_EQ(metas[0].name, b.displayName());
}

TEST(RaceRoster, LeadingArticleNeedsTheArticleAndASpace)
{
    EXPECT_EQ(RaceRoster::leadingArticle("die Katze"), Article::die);
    EXPECT_EQ(RaceRoster::leadingArticle("der Hund"), Article::der);
    EXPECT_EQ(RaceRoster::leadingArticle("das Haus"), Article::das);
    // It begins with "die" but no space follows, so it is not an article.
    EXPECT_EQ(RaceRoster::leadingArticle("dieser Tag"), std::nullopt);
    EXPECT_EQ(RaceRoster::leadingArticle("Katze"), std::nullopt);
}
