/*
 * Builds races from hand-made words and grammar cards and checks which stations come out, with
 * which options, answers and texts. A Fixture gathers the material, content() packs it into a
 * RaceContent, and build() runs the builder with a generator seeded for that call. Because the
 * builder draws at random, many tests repeat over several seeds and assert rules that must hold
 * for any draw. Pool sizes sit close to the builder's minimums, so changing a number in a fixture
 * can change which kinds of station are possible.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/race/RaceContent.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RaceDefinitionBuilder.h"
#include "core/text/UnicodeText.h"

using namespace quendal;
using Kind = RaceStationKind;

namespace {

// A level's content made by hand: words with their meanings, and grammar cards.
struct Fixture {
    std::vector<VocabEntry> words;
    std::map<std::string, std::string> meanings;
    std::vector<GrammarCard> gap, trueFalse, compare;

    // Meanings are keyed by the word alone, so adding the same word twice with a meaning
    // overwrites the first one. Without a meaning no entry is made, and the lookup in content()
    // gives nullopt.
    void noun(const std::string &w, Article a, std::optional<std::string> plural = {}, std::optional<std::string> m = {})
    {
        VocabEntry e;
        e.word = w;
        e.article = a;
        e.plural = std::move(plural);
        e.partOfSpeech = "n";
        words.push_back(e);
        if (m)
            meanings[w] = *m;
    }
    void other(const std::string &w, const std::string &pos, std::optional<std::string> m = {})
    {
        VocabEntry e;
        e.word = w;
        e.partOfSpeech = pos;
        words.push_back(e);
        if (m)
            meanings[w] = *m;
    }
    // `n` nouns with plurals and meanings, `prefix` keeping their words apart.
    void nouns(int n, const std::string &prefix = "Ding")
    {
        // The index makes word, plural and meaning unique and rotates the article. For i = 4 the
        // word is Ding4, the article is entry 1 of kAllArticles, the plural is Ding4e and the
        // meaning is "thing Ding4".
        for (int i = 0; i < n; ++i) {
            const std::string w = prefix + std::to_string(i);
            noun(w, kAllArticles[i % 3], w + "e", "thing " + prefix + std::to_string(i));
        }
    }
    // These words have neither article nor plural, so they cannot feed article or form stations.
    // Their common beginning lets a test recognise a verb by its text.
    void verbs(int n)
    {
        for (int i = 0; i < n; ++i)
            other("machen" + std::to_string(i), "v", "to do " + std::to_string(i));
    }
    // Kinds other than truefalse and compare go to the gap list. The returned reference points
    // into a vector, so it may dangle as soon as another card joins the same list.
    GrammarCard &card(GrammarCardKind kind)
    {
        std::vector<GrammarCard> &list = kind == GrammarCardKind::truefalse ? trueFalse
            : kind == GrammarCardKind::compare                             ? compare
                                                                           : gap;
        GrammarCard c;
        // The id counts the cards of the three lists together before the new one is added, so ids
        // do not repeat across kinds: after four gap cards, the first truefalse card is c4.
        c.id = "c" + std::to_string(gap.size() + trueFalse.size() + compare.size());
        c.type = kind;
        c.why = "because";
        if (kind == GrammarCardKind::truefalse) {
            c.text = "Satz " + c.id;
        } else if (kind == GrammarCardKind::compare) {
            c.situation = "Lage " + c.id;
            c.a = "A " + c.id;
            c.b = "B " + c.id;
        } else {
            c.text = "Ich ___ " + c.id;
            c.full = "Ich bin " + c.id;
            c.options = std::vector<std::string>{"bin", "bist"};
        }
        list.push_back(c);
        return list.back();
    }
    void cards(GrammarCardKind kind, int n)
    {
        for (int i = 0; i < n; ++i)
            card(kind);
    }

    // The words and cards are copied, but the two lookups below capture this fixture, so it must
    // outlive the returned content. Change cards before calling this, as later edits do not reach
    // the copy.
    RaceContent content() const
    {
        RaceContent c;
        c.words = words;
        c.displayWord = [](const std::string &w) { return w; };
        // The first entry with this spelling and an article decides; a word without an article,
        // such as a verb, comes back bare.
        c.withArticle = [this](const std::string &w) {
            for (const VocabEntry &e : words)
                if (e.word == w && e.article)
                    return std::string(rawValue(*e.article)) + " " + w;
            return w;
        };
        c.meaning = [this](const std::string &w) -> std::optional<std::string> {
            const auto it = meanings.find(w);
            return it == meanings.end() ? std::nullopt : std::optional(it->second);
        };
        GrammarTopic topic;
        topic.id = "t";
        // This differs from the A1 that build() asks for, which lets a test tell a station that
        // took its level from the topic from one that took it from the race.
        topic.level = CEFRLevel::a2;
        for (const auto *list : {&gap, &trueFalse, &compare})
            topic.cards.insert(topic.cards.end(), list->begin(), list->end());
        c.topics = {topic};
        c.contentVersion = "77";
        return c;
    }
};

// Each call starts a fresh generator, so the same fixture and seed give the same race again. The
// result is empty when no race can be made.
std::optional<RaceDefinition> build(const Fixture &f, std::int64_t count, RaceMode mode, RaceFocus focus, std::uint64_t seed = 1)
{
    SeededGenerator random(seed);
    return buildRaceDefinition(CEFRLevel::a1, count, mode, focus, f.content(), random);
}

// A kind without stations gets no entry, so count(kind) being 0 means it never came up.
std::map<Kind, int> kindCounts(const RaceDefinition &d)
{
    std::map<Kind, int> out;
    for (const RaceStation &s : d.stations)
        ++out[s.kind];
    return out;
}

// How many words the generator has given since `before`: its state moves by a fixed odd step per draw.
std::uint64_t drawsSince(std::uint64_t before, const SeededGenerator &after)
{
    // Newton's iteration for the inverse modulo 2^64. An odd number is its own inverse in the
    // lowest 3 bits, and each round doubles the correct bits: 3, 6, 12, 24, 48, 96. Five rounds
    // would cover 64 bits; the sixth changes nothing.
    std::uint64_t inverse = SeededGenerator::gamma;
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - SeededGenerator::gamma * inverse;
    // After n draws the state has moved by n times gamma, so multiplying by the inverse leaves n.
    // Unsigned wrap-around does no harm, since the whole sum is modulo 2^64.
    return (after.state - before) * inverse;
}

} // namespace

TEST(RaceDefinitionBuilder, TooFewNounsLeaveArticleOutAndSpeakDrawsFromAllWords)
{
    Fixture f;
    // Seven nouns are too few for article stations, while the 33 verbs bring the pool to 40 words,
    // enough for speak and meaning.
    f.nouns(7);
    f.verbs(33);
    std::set<Kind> kinds;
    bool spokeAVerb = false;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const auto d = build(f, 20, RaceMode::speaking, RaceFocus::mixed, seed);
        ASSERT_TRUE(d);
        for (const RaceStation &s : d->stations) {
            kinds.insert(s.kind);
            // The kind is tested first because word is optional and must not be dereferenced on a
            // station that has none.
            spokeAVerb = spokeAVerb || (s.kind == Kind::speak && s.word->starts_with("machen"));
        }
    }
    // Comparing the whole set checks two things at once: no article station slipped in, and both
    // remaining kinds did occur over the ten seeds.
    EXPECT_EQ(kinds, (std::set<Kind>{Kind::speak, Kind::meaning}));
    EXPECT_TRUE(spokeAVerb);
}

TEST(RaceDefinitionBuilder, GrammarMenuDropsThinKinds)
{
    Fixture f;
    // Three cards are one short of what a kind needs, so these must not appear; the ten gap and
    // six compare cards are enough.
    f.cards(GrammarCardKind::truefalse, 3);
    f.cards(GrammarCardKind::choose, 10);
    f.cards(GrammarCardKind::compare, 6);
    std::map<Kind, int> total;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // A race of six cannot empty the compare pool of six or the gap pool of ten, so the shares
        // counted here come from the menu and not from cards running out.
        const auto d = build(f, 6, RaceMode::mixed, RaceFocus::grammar, seed);
        ASSERT_TRUE(d);
        for (const auto &[kind, n] : kindCounts(*d))
            total[kind] += n;
    }
    EXPECT_EQ(total.count(Kind::trueFalse), 0u);
    // gap, compare, gap: gap about twice as often.
    EXPECT_GT(total[Kind::gap], total[Kind::compare] * 3 / 2);
    // The expected ratio is 2, and the two bounds leave room for chance: with 100 compare
    // stations, 151 to 299 gap stations would pass.
    EXPECT_LT(total[Kind::gap], total[Kind::compare] * 3);
}

TEST(RaceDefinitionBuilder, SilentVocabularyRacesNeverSpeak)
{
    Fixture f;
    // Sixty words are plenty for twenty stations, so the full size checked below shows that speak
    // was replaced by other kinds and not just dropped.
    f.nouns(30);
    f.verbs(30);
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const auto d = build(f, 20, RaceMode::silent, RaceFocus::vocabulary, seed);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->stations.size(), 20u);
        EXPECT_EQ(kindCounts(*d).count(Kind::speak), 0u);
    }
}

TEST(RaceDefinitionBuilder, CountsBelowFiveOrContentTooThinGiveNothing)
{
    Fixture f;
    f.nouns(30);
    // The cast gives the list one element type, as INT64_MIN need not be a long long on each
    // platform. It is the extreme case for arithmetic on the count before the range check.
    for (std::int64_t count : {4LL, 0LL, -1LL, static_cast<long long>(INT64_MIN)})
        EXPECT_FALSE(build(f, count, RaceMode::mixed, RaceFocus::mixed)) << count;
    // Five is the smallest count that gives a race.
    EXPECT_TRUE(build(f, 5, RaceMode::mixed, RaceFocus::mixed));
    EXPECT_FALSE(build(f, 10, RaceMode::mixed, RaceFocus::grammar)); // no cards at all
    Fixture empty;
    EXPECT_FALSE(build(empty, 10, RaceMode::mixed, RaceFocus::mixed));
}

TEST(RaceDefinitionBuilder, HugeCountsAreClampedAndTheLoopStopsWhenNothingCanYield)
{
    Fixture big;
    big.nouns(150);
    // The count has to be clamped before anything is multiplied by it, or the product would
    // overflow. With 150 nouns, the limit of 100 and not the word supply decides the size.
    const auto d = build(big, INT64_MAX, RaceMode::silent, RaceFocus::vocabulary);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->stations.size(), 100u);

    // Plenty of words, few cards: a grammar race ends once its cards are used up, not after
    // twenty attempts per station asked for.
    Fixture f;
    f.nouns(60);
    f.cards(GrammarCardKind::choose, 4);
    f.cards(GrammarCardKind::truefalse, 4);
    f.cards(GrammarCardKind::compare, 4);
    SeededGenerator random(3);
    // The builder takes the generator by reference and advances it, so the state has to be saved
    // before the call.
    const std::uint64_t before = random.state;
    const auto g = buildRaceDefinition(CEFRLevel::a1, 100, RaceMode::mixed, RaceFocus::grammar, f.content(), random);
    ASSERT_TRUE(g);
    // Four cards of each of three kinds give 12 stations, each card used once, although 100 were
    // asked for.
    EXPECT_EQ(g->stations.size(), 12u);
    // Shuffling the pools takes about 300 draws; 2000 attempts would refill the bag of five
    // kinds 400 times, four draws each.
    EXPECT_LT(drawsSince(before, random), 600u);
}

TEST(RaceDefinitionBuilder, SmallPoolsUseEveryWordAndCardOnceNumberedWithoutGaps)
{
    Fixture f;
    // Nine nouns, nine verbs, four gap cards and five truefalse cards make 27 sources, so 30
    // stations could be reached only by using something twice.
    f.nouns(9);
    f.verbs(9);
    f.cards(GrammarCardKind::choose, 4);
    f.cards(GrammarCardKind::truefalse, 5);
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        const auto d = build(f, 30, RaceMode::mixed, RaceFocus::mixed, seed);
        ASSERT_TRUE(d);
        EXPECT_LT(d->stations.size(), 30u);
        std::set<std::string> words, prompts;
        for (std::size_t i = 0; i < d->stations.size(); ++i) {
            const RaceStation &s = d->stations[i];
            // Numbers follow the position from 1, so an attempt that yields no station must not
            // use one up.
            EXPECT_EQ(s.number, static_cast<int>(i) + 1);
            // Word stations are told apart by their word, grammar stations by their prompt, which
            // holds the card id in this fixture. insert() reports false for a text seen before.
            if (s.word)
                EXPECT_TRUE(words.insert(*s.word).second) << *s.word;
            else
                EXPECT_TRUE(prompts.insert(s.prompt).second) << s.prompt;
        }
        EXPECT_EQ(d->level, "A1");
        EXPECT_EQ(d->contentVersion, "77");
        EXPECT_EQ(d->focus, RaceFocus::mixed);
        EXPECT_EQ(d->mode, RaceMode::mixed);
    }
}

TEST(RaceDefinitionBuilder, OptionsNeverRepeatATextIgnoringCase)
{
    Fixture f;
    f.nouns(8, "Haus");
    // Three other words share the right word's meaning in other cases; a fourth repeats another.
    f.noun("Wohnung", Article::die, "Wohnungen", "Home");
    f.noun("Heim", Article::das, "Heime", "HOME");
    f.noun("Zuhause", Article::das, std::nullopt, "home");
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        const auto d = build(f, 11, RaceMode::silent, RaceFocus::vocabulary, seed);
        ASSERT_TRUE(d);
        for (const RaceStation &s : d->stations) {
            // Options are lower-cased before they go in, so "Home" and "HOME" in one station would
            // collide and fail.
            std::set<std::string> folded;
            for (const std::string &o : s.options)
                EXPECT_TRUE(folded.insert(text::toLower(o)).second) << o;
            ASSERT_LT(s.answer, static_cast<int>(s.options.size()));
            // The eight Haus meanings and the shared "home" make nine different texts, so skipping
            // repeats must still leave four options.
            if (s.kind == Kind::meaning) {
                EXPECT_EQ(s.options.size(), 4u);
            }
        }
    }

    // Every meaning the same: a meaning station cannot be made at all.
    Fixture same;
    // With one meaning for ten verbs there is no different text to serve as a wrong option. The
    // builder has to give up on the race rather than return stations with repeated or missing
    // options.
    for (int i = 0; i < 10; ++i)
        same.other("wort" + std::to_string(i), "v", "Same");
    SeededGenerator random(1);
    RaceContent c = same.content();
    EXPECT_FALSE(buildRaceDefinition(CEFRLevel::a1, 10, RaceMode::silent, RaceFocus::mixed, c, random));
}

TEST(RaceDefinitionBuilder, WordStationsCarryTheirFields)
{
    Fixture f;
    f.nouns(10);
    std::map<Kind, RaceStation> seen;
    // emplace keeps the first station seen of each kind, and the loop ends once six kinds have
    // turned up. The assertion after it stops the test if a kind is missing, since its case below
    // would otherwise be skipped unnoticed.
    for (std::uint64_t seed = 1; seed <= 20 && seen.size() < 6; ++seed) {
        const auto d = build(f, 10, RaceMode::speaking, RaceFocus::vocabulary, seed);
        ASSERT_TRUE(d);
        for (const RaceStation &s : d->stations)
            seen.emplace(s.kind, s);
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto &[kind, s] : seen) {
        // Finds the fixture entry the station was made from; the expected texts below are derived
        // from it, so a station's word has to be one of the fixture's.
        const VocabEntry &e = *std::find_if(f.words.begin(), f.words.end(), [&](const auto &w) { return w.word == *s.word; });
        const std::string article(rawValue(*e.article));
        const std::string withArticle = article + " " + e.word;
        EXPECT_EQ(s.level, "A1");
        switch (kind) {
        case Kind::speak:
            EXPECT_EQ(s.prompt, withArticle);
            EXPECT_EQ(s.resolution, withArticle);
            EXPECT_TRUE(s.options.empty());
            EXPECT_EQ(s.meaning, f.meanings.at(e.word));
            break;
        case Kind::article:
            EXPECT_EQ(s.prompt, e.word);
            EXPECT_EQ(s.options, (std::vector<std::string>{"der", "die", "das"}));
            EXPECT_EQ(s.options.at(s.answer), article);
            EXPECT_EQ(s.resolution, withArticle);
            break;
        case Kind::meaning:
            EXPECT_EQ(s.prompt, withArticle);
            EXPECT_EQ(s.options.at(s.answer), f.meanings.at(e.word));
            // The right option already is the meaning, so the separate field stays unset here,
            // unlike at a speak station.
            EXPECT_EQ(s.meaning, std::nullopt);
            break;
        case Kind::hear:
            // The written word would give the answer away, so the prompt is empty.
            EXPECT_EQ(s.prompt, "");
            EXPECT_EQ(s.options.size(), 3u);
            EXPECT_EQ(s.options.at(s.answer), e.word);
            break;
        // The mirror image of meaning: the prompt is the meaning and the options are bare words;
        // the article appears only in the resolution.
        case Kind::translate:
            EXPECT_EQ(s.prompt, f.meanings.at(e.word));
            EXPECT_EQ(s.options.at(s.answer), e.word);
            EXPECT_EQ(s.resolution, withArticle);
            break;
        case Kind::form:
            EXPECT_EQ(s.prompt, withArticle);
            EXPECT_EQ(s.options.at(s.answer), *e.plural);
            // German plurals take "die" whatever the singular's article is, so the article from
            // the entry is not used here.
            EXPECT_EQ(s.resolution, "die " + *e.plural);
            break;
        default: ADD_FAILURE() << rawValue(kind);
        }
    }
}

TEST(RaceDefinitionBuilder, GrammarStationsFollowTheirCards)
{
    Fixture f;
    // The order of these cards() calls fixes the ids: gap cards are c0 to c3, truefalse c4 to c7
    // and compare c8 to c11.
    f.cards(GrammarCardKind::choose, 4);
    f.gap[0].audio = "full.m4a";
    f.gap[0].answer = 1;
    f.cards(GrammarCardKind::truefalse, 4);
    f.trueFalse[0].correct = false;
    f.trueFalse[0].audio = "wrong.m4a";
    f.trueFalse[0].audioFix = "fix.m4a";
    f.trueFalse[1].correct = false;
    f.trueFalse[1].fix = "Richtiger Satz";
    f.cards(GrammarCardKind::compare, 4);
    f.compare[0].answer = 1;
    f.compare[0].audioA = "a.m4a";
    f.compare[0].audioB = "b.m4a";
    f.compare[0].audioSituation = "s.m4a";
    const auto d = build(f, 12, RaceMode::mixed, RaceFocus::grammar);
    ASSERT_TRUE(d);
    // Twelve stations from twelve cards means that each card was used, which the at() lookups
    // below depend on.
    ASSERT_EQ(d->stations.size(), 12u);
    std::map<std::string, RaceStation> byBase;
    for (const RaceStation &s : d->stations) {
        EXPECT_EQ(s.level, "A2");
        EXPECT_EQ(s.why, "because");
        EXPECT_FALSE(s.word);
        // The key is the card's own text. A gap prompt is rewritten for display, so its original
        // is taken from correctionBase; a correct truefalse station has no base and falls back to
        // its prompt.
        byBase.emplace(s.kind == Kind::compare ? s.prompt : s.correctionBase.value_or(s.prompt), s);
    }
    const RaceStation &gap = byBase.at("Ich ___ c0");
    // The three ASCII underscores of the card become two full-width ones in the prompt, while the
    // base keeps the card's spelling.
    EXPECT_EQ(gap.prompt, "Ich \uFF3F\uFF3F c0");
    EXPECT_EQ(gap.answer, 1);
    EXPECT_EQ(gap.resolution, "Ich bin c0");
    EXPECT_EQ(gap.resolutionAudio, "full.m4a");

    const RaceStation &wrong = byBase.at(*f.trueFalse[0].text);
    EXPECT_EQ(wrong.options, (std::vector<std::string>{"Richtig", "Falsch"}));
    EXPECT_EQ(wrong.answer, 1);
    // Without a fix the resolution repeats the card's text; the second card, which has one, shows
    // its fix instead. The corrected recording goes to resolutionAudio and the spoken statement to
    // audio.
    EXPECT_EQ(wrong.resolution, *f.trueFalse[0].text);
    EXPECT_EQ(wrong.resolutionAudio, "fix.m4a");
    EXPECT_EQ(wrong.audio, "wrong.m4a");
    EXPECT_EQ(wrong.correctionBase, *f.trueFalse[0].text);
    EXPECT_EQ(byBase.at(*f.trueFalse[1].text).resolution, "Richtiger Satz");
    // This card was left as made, so it counts as a correct sentence: answer 0 is "Richtig" and
    // there is nothing to correct.
    const RaceStation &right = byBase.at(*f.trueFalse[2].text);
    EXPECT_EQ(right.answer, 0);
    EXPECT_EQ(right.correctionBase, std::nullopt);

    const RaceStation &compare = byBase.at("Lage " + f.compare[0].id);
    EXPECT_EQ(compare.options, (std::vector<std::string>{*f.compare[0].a, *f.compare[0].b}));
    EXPECT_EQ(compare.answer, 1);
    // Text and recording of the resolution follow the answer: index 1 selects b and audioB. The
    // station's own audio belongs to the situation.
    EXPECT_EQ(compare.resolution, *f.compare[0].b);
    EXPECT_EQ(compare.resolutionAudio, "b.m4a");
    EXPECT_EQ(compare.audio, "s.m4a");
}

TEST(RaceDefinitionBuilder, CardsThatCannotBeAnsweredAreLeftOut)
{
    struct Case {
        const char *what;
        std::function<void(GrammarCard &)> spoil;
    };
    // A fixture gap card has two options, so 0 and 1 are valid answers and 2 is the first index
    // past the end.
    const std::vector<Case> gapCases{
        {"no text", [](GrammarCard &c) { c.text.reset(); }},
        {"empty text", [](GrammarCard &c) { c.text = ""; }},
        {"no options", [](GrammarCard &c) { c.options.reset(); }},
        {"one option", [](GrammarCard &c) { c.options = std::vector<std::string>{"bin"}; }},
        {"answer past the options", [](GrammarCard &c) { c.answer = 2; }},
        {"negative answer", [](GrammarCard &c) { c.answer = -1; }},
        {"no full sentence", [](GrammarCard &c) { c.full.reset(); }},
    };
    for (const Case &c : gapCases) {
        Fixture f;
        f.cards(GrammarCardKind::choose, 4);
        // Six compare cards keep the race possible, so the missing gap stations can be checked on
        // a real result.
        f.cards(GrammarCardKind::compare, 6);
        c.spoil(f.gap[0]);
        // With one gap card spoiled, three remain: too few for gap stations at all.
        const auto d = build(f, 8, RaceMode::mixed, RaceFocus::grammar);
        ASSERT_TRUE(d) << c.what;
        EXPECT_EQ(kindCounts(*d).count(Kind::gap), 0u) << c.what;
    }
    Fixture f;
    f.cards(GrammarCardKind::compare, 5);
    // An answer of 2 fits neither a nor b, and the next card has no situation. The third stays
    // usable, as 1 is a valid answer, so 5 - 2 leaves three cards.
    f.compare[0].answer = 2;
    f.compare[1].situation = "";
    f.compare[2].answer = 1;
    const auto d = build(f, 8, RaceMode::mixed, RaceFocus::grammar);
    EXPECT_FALSE(d); // three usable compare cards are not more than three
}
