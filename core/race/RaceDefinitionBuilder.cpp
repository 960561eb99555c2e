/*
 * Turns a level's course content into a finished race, or into nothing when the content is too
 * thin. The constructor sorts words and grammar cards into one pool for each kind of question, and
 * the menu for focus and mode is then cut down to the kinds whose pool is large enough. A run
 * copies and shuffles the pools into working lists, draws kinds from a shuffled bag and consumes
 * list entries from the back, while the untouched pools go on supplying wrong options. Every
 * random choice comes from the one generator passed in, so the order of the draws is part of the
 * result.
 */
#include "core/race/RaceDefinitionBuilder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "core/race/RaceLimits.h"
#include "core/text/DistinctTexts.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

using Kind = RaceStationKind;

// Counted in graphemes, not bytes, so an umlaut counts once. A longer word enters no pool, and so
// is never a wrong option either.
constexpr std::size_t kMaxWordLength = 16;
constexpr std::size_t kSpeakNounsWanted = 8;
// Both thresholds are compared with a strict "greater than": a word kind needs at least 8 entries
// in its pool and a grammar kind at least 4 cards.
constexpr std::size_t kWordThreshold = 7;
constexpr std::size_t kCardThreshold = 3;
// Bounds the draws so that failing makers cannot keep the loop going: a race of 10 stations gets
// at most 200 attempts.
constexpr int kAttemptsPerStation = 20;
constexpr std::string_view kCardGap = "___";
constexpr std::string_view kShownGap = "\uFF3F\uFF3F";

// Repeats are weights. With every kind usable, vocabulary in speaking mode puts speak into 3 of
// the 8 slots of each bag, so about three stations in eight are spoken. The order within a list
// does not matter, because the bag is shuffled.
std::vector<Kind> menu(RaceFocus focus, RaceMode mode)
{
    using enum RaceStationKind;
    switch (focus) {
    case RaceFocus::grammar:
        return {gap, trueFalse, compare, gap, trueFalse};
    case RaceFocus::vocabulary:
        switch (mode) {
        case RaceMode::speaking: return {speak, speak, article, meaning, hear, translate, form, speak};
        case RaceMode::silent: return {article, meaning, hear, translate, form};
        case RaceMode::mixed: return {speak, speak, article, meaning, hear, translate, form};
        }
        break;
    case RaceFocus::mixed:
        switch (mode) {
        case RaceMode::speaking: return {speak, speak, speak, article, meaning};
        case RaceMode::silent: return {article, meaning, gap, trueFalse};
        case RaceMode::mixed: return {speak, speak, article, meaning, gap, trueFalse};
        }
        break;
    }
    // Reached only for a value outside the enumerators; an empty menu leads to no race.
    return {};
}

// A version-4 UUID in upper-case text, drawn from the race's generator.
std::string randomUuid(SeededGenerator &random)
{
    std::uint64_t high = random.next();
    std::uint64_t low = random.next();
    // The top hex digit of the third group becomes the version, so 1A2B turns into 4A2B. The line
    // below forces the two top bits of the fourth group to binary 10, so that group starts with 8,
    // 9, A or B.
    high = (high & ~0xF000ull) | 0x4000ull;
    low = (low & ~(0xC0ull << 56)) | (0x80ull << 56);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", unsigned(high >> 32), unsigned((high >> 16) & 0xFFFF),
                  unsigned(high & 0xFFFF), unsigned(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

std::string replacedAll(std::string text, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty, as an empty one matches everywhere and
    // the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A grammar card and the level of the topic it came from.
struct Card {
    // Points into the race content, which must therefore outlive the card lists.
    const GrammarCard *card;
    CEFRLevel level;
};

bool hasText(const std::optional<std::string> &s) { return s && !s->empty(); }

// A gap card needs its sentence, its solution and at least two choices with the answer among them.
bool isGapCard(const GrammarCard &c)
{
    if (c.type != GrammarCardKind::choose && c.type != GrammarCardKind::ending)
        return false;
    // grammarStation dereferences text, full and options unchecked, so a card without them must be
    // turned away here.
    if (!hasText(c.text) || !c.full || !c.options || c.options->size() < 2)
        return false;
    // A missing answer counts as the first option. With three options, 0 to 2 pass, while -1 and 3
    // are refused.
    const std::int64_t answer = c.answer.value_or(0);
    return answer >= 0 && answer < static_cast<std::int64_t>(c.options->size());
}

bool isTrueFalseCard(const GrammarCard &c) { return c.type == GrammarCardKind::truefalse && hasText(c.text); }

bool isCompareCard(const GrammarCard &c)
{
    // Both sentences and the situation are read unchecked later on. The answer picks between the
    // two sentences, hence only 0 or 1.
    if (c.type != GrammarCardKind::compare || !c.a || !c.b || !hasText(c.situation))
        return false;
    const std::int64_t answer = c.answer.value_or(0);
    return answer == 0 || answer == 1;
}

class Builder {
public:
    // Keeps references to the content and the generator, so both must outlive the builder. The
    // pools can be filled in the body because the members they read are initialised by then.
    Builder(CEFRLevel level, const RaceContent &content, SeededGenerator &random)
        : m_level(rawValue(level)), m_content(content), m_random(random)
    {
        makePools();
    }

    // Keeps the menu's repeats, and with them the weights, for each kind whose pool is large
    // enough.
    std::vector<Kind> usableKinds(RaceFocus focus, RaceMode mode) const
    {
        std::vector<Kind> out;
        for (Kind kind : menu(focus, mode))
            if (poolSize(kind) > threshold(kind))
                out.push_back(kind);
        return out;
    }

    // Makes up to `count` stations and may return fewer when the lists run dry or the attempts are
    // used up. A kind that yields nothing costs an attempt but adds no station.
    std::vector<RaceStation> run(const std::vector<Kind> &usable, int count)
    {
        prepare();
        std::vector<Kind> bag;
        std::vector<RaceStation> stations;
        const int attempts = kAttemptsPerStation * count;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            if (static_cast<int>(stations.size()) >= count || !anyCanYield(usable))
                break;
            // A bag holds each usable slot once and is emptied before it is refilled, so the kinds
            // stay close to their weights over a race instead of drifting as independent draws
            // could.
            if (bag.empty()) {
                bag = usable;
                shuffleWith(bag, m_random);
            }
            const Kind kind = bag.back();
            bag.pop_back();
            if (std::optional<RaceStation> station = make(kind)) {
                // Numbered from the stations made, not from the attempts, so the numbers run 1, 2,
                // 3 without holes after a failed attempt.
                station->number = static_cast<int>(stations.size()) + 1;
                stations.push_back(std::move(*station));
            }
        }
        return stations;
    }

private:
    using Entries = std::vector<const VocabEntry *>;

    // Each condition here guarantees a field that a maker later dereferences without a check: the
    // article for article stations, the meaning for meaning and translate, the plural for form.
    // Loosening one means adding a check there.
    void makePools()
    {
        for (const VocabEntry &e : m_content.words) {
            if (text::graphemeCount(e.word) > kMaxWordLength)
                continue;
            m_words.push_back(&e);
            if (e.isNoun() && e.article)
                m_nouns.push_back(&e);
            if (std::optional<std::string> m = m_content.meaning(e.word); m && !m->empty()) {
                m_meanings[e.word] = *m;
                m_meaningful.push_back(&e);
            }
            // A plural spelled like its singular is left out, since the prompt would already show
            // the answer.
            if (e.isNoun() && e.plural && *e.plural != e.word)
                m_plurals.push_back(&e);
        }
        // With 8 nouns or more, speaking uses nouns only. With 7 nouns among 30 words it draws
        // from all 30, so a speak entry may have no article.
        m_speakPool = m_nouns.size() >= kSpeakNounsWanted ? m_nouns : m_words;
        for (const GrammarTopic &topic : m_content.topics) {
            for (const GrammarCard &card : topic.cards) {
                if (isGapCard(card))
                    m_gapCards.push_back({&card, topic.level});
                else if (isTrueFalseCard(card))
                    m_trueFalseCards.push_back({&card, topic.level});
                else if (isCompareCard(card))
                    m_compareCards.push_back({&card, topic.level});
            }
        }
    }

    // Pools overlap, as one noun can sit in several of them, so their sizes do not add up to the
    // number of stations a race can have.
    std::size_t poolSize(Kind kind) const
    {
        switch (kind) {
        case Kind::speak: return m_speakPool.size();
        case Kind::article: return m_nouns.size();
        case Kind::meaning:
        case Kind::translate: return m_meaningful.size();
        case Kind::hear: return m_words.size();
        case Kind::form: return m_plurals.size();
        case Kind::gap: return m_gapCards.size();
        case Kind::trueFalse: return m_trueFalseCards.size();
        case Kind::compare: return m_compareCards.size();
        }
        return 0;
    }

    static std::size_t threshold(Kind kind) { return isGrammar(kind) ? kCardThreshold : kWordThreshold; }

    // Works on copies because the makers consume the lists, while fillOptions still needs the full
    // pools for wrong options. Reordering these shuffles changes the race that a given generator
    // state produces.
    void prepare()
    {
        m_speakList = m_speakPool;
        m_nounList = m_nouns;
        m_wordList = m_words;
        m_pluralList = m_plurals;
        m_meaningfulList = m_meaningful;
        m_gapList = m_gapCards;
        m_trueFalseList = m_trueFalseCards;
        m_compareList = m_compareCards;
        for (Entries *list : {&m_speakList, &m_nounList, &m_wordList, &m_pluralList, &m_meaningfulList})
            shuffleWith(*list, m_random);
        for (std::vector<Card> *list : {&m_gapList, &m_trueFalseList, &m_compareList})
            shuffleWith(*list, m_random);
    }

    // Meaning and translate share one list, so an entry taken by either is gone for both. Grammar
    // kinds must not be passed, as they would end up in the plural list.
    Entries &workingList(Kind kind)
    {
        switch (kind) {
        case Kind::speak: return m_speakList;
        case Kind::article: return m_nounList;
        case Kind::meaning:
        case Kind::translate: return m_meaningfulList;
        case Kind::hear: return m_wordList;
        default: return m_pluralList;
        }
    }

    std::vector<Card> &cardList(Kind kind)
    {
        switch (kind) {
        case Kind::gap: return m_gapList;
        case Kind::trueFalse: return m_trueFalseList;
        default: return m_compareList;
        }
    }

    static bool isGrammar(Kind kind) { return kind == Kind::gap || kind == Kind::trueFalse || kind == Kind::compare; }

    // Whether the kind's working list still holds something its maker could take.
    bool canYield(Kind kind)
    {
        // Cards are not tracked by word, so any card left is enough. A word list can be full of
        // entries that other kinds have already used, which is why the words are checked below.
        if (isGrammar(kind))
            return !cardList(kind).empty();
        const Entries &list = workingList(kind);
        return std::any_of(list.begin(), list.end(), [&](const VocabEntry *e) { return !m_used.contains(e->word); });
    }

    bool anyCanYield(const std::vector<Kind> &usable)
    {
        return std::any_of(usable.begin(), usable.end(), [&](Kind kind) { return canYield(kind); });
    }

    // The next entry whose word no station has used yet; the word counts as used from here on.
    const VocabEntry *nextWord(Kind kind)
    {
        Entries &list = workingList(kind);
        while (!list.empty()) {
            const VocabEntry *e = list.back();
            list.pop_back();
            // The insert fails for a word another kind took first, and the loop moves on. The word
            // stays used even if its station then cannot be built, so a failed attempt never meets
            // the same entry again.
            if (m_used.insert(e->word).second)
                return e;
        }
        return nullptr;
    }

    // Removes the card from its list, so one card gives at most one station in a race.
    std::optional<Card> nextCard(Kind kind)
    {
        std::vector<Card> &list = cardList(kind);
        if (list.empty())
            return std::nullopt;
        Card card = list.back();
        list.pop_back();
        return card;
    }

    // The right text and `wanted` distractor texts from `pool` (entries passing `fits`), shuffled;
    // a distractor whose text equals the right one or another distractor, ignoring case, is
    // dropped. Nothing when too few remain.
    template <class Fits, class TextOf>
    bool fillOptions(RaceStation &s, const std::string &right, const Entries &pool, std::size_t wanted, Fits fits,
                     TextOf textOf)
    {
        Entries candidates;
        for (const VocabEntry *e : pool)
            if (fits(*e))
                candidates.push_back(e);
        shuffleWith(candidates, m_random);
        std::vector<std::string> distractors;
        // Starts with the right text already taken, so no distractor can duplicate it.
        text::DistinctTexts shown({right});
        for (const VocabEntry *e : candidates) {
            if (distractors.size() == wanted)
                break;
            std::string option = textOf(*e);
            if (shown.take(option))
                distractors.push_back(std::move(option));
        }
        // The station's options are not touched until enough distractors are found.
        if (distractors.size() < wanted)
            return false;
        s.options = {right};
        s.options.insert(s.options.end(), distractors.begin(), distractors.end());
        shuffleWith(s.options, m_random);
        // The index is looked up after the shuffle, and the match is unique because equal texts
        // were dropped. If the right text lands second of three, the answer is 1.
        s.answer = static_cast<int>(std::find(s.options.begin(), s.options.end(), right) - s.options.begin());
        return true;
    }

    // Always has a value for entries of the meaningful pool; others, such as spoken words, may
    // have none.
    std::optional<std::string> meaningOf(const std::string &word) const
    {
        const auto it = m_meanings.find(word);
        if (it != m_meanings.end())
            return it->second;
        return std::nullopt;
    }

    // Word stations carry the level of the race, whereas grammar stations carry the level of their
    // topic.
    RaceStation blankStation(Kind kind, const VocabEntry &e) const
    {
        RaceStation s;
        s.kind = kind;
        s.word = e.word;
        s.level = m_level;
        return s;
    }

    // An empty result means the list ran out or too few distinct wrong options were found; run
    // simply tries another kind.
    std::optional<RaceStation> make(Kind kind)
    {
        if (isGrammar(kind)) {
            const std::optional<Card> card = nextCard(kind);
            if (!card)
                return std::nullopt;
            return grammarStation(kind, *card->card, card->level);
        }
        const VocabEntry *e = nextWord(kind);
        if (!e)
            return std::nullopt;
        return wordStation(kind, *e);
    }

    // The returned test holds `e` by reference and must not outlive it. Comparing words as well as
    // parts of speech also excludes a second entry for the same word.
    static auto sameKindOtherWord(const VocabEntry &e)
    {
        return [&e](const VocabEntry &o) { return o.partOfSpeech == e.partOfSpeech && o.word != e.word; };
    }
    auto displayOf() const
    {
        return [this](const VocabEntry &o) { return m_content.displayWord(o.word); };
    }

    std::optional<RaceStation> wordStation(Kind kind, const VocabEntry &e)
    {
        RaceStation s = blankStation(kind, e);
        const std::string display = m_content.displayWord(e.word);
        const std::string withArticle = m_content.withArticle(e.word);
        switch (kind) {
        case Kind::speak:
            s.prompt = e.article ? std::string(rawValue(*e.article)) + " " + display : display;
            s.meaning = meaningOf(e.word);
            s.resolution = s.prompt;
            break;
        case Kind::article:
            s.prompt = display;
            s.meaning = meaningOf(e.word);
            for (Article a : kAllArticles)
                s.options.emplace_back(rawValue(a));
            // Uses the enumerator's value as the option index, so the enumerators must count from
            // 0 in the order of kAllArticles. These options are deliberately not shuffled.
            s.answer = static_cast<int>(*e.article);
            s.resolution = std::string(rawValue(*e.article)) + " " + display;
            break;
        case Kind::meaning: {
            const std::string right = *meaningOf(e.word);
            // Three distractors give four options; the other kinds with drawn options ask for two
            // and show three. Words that share a meaning cannot both appear, because options are
            // compared by text.
            if (!fillOptions(s, right, m_meaningful, 3, [&](const VocabEntry &o) { return o.word != e.word; },
                             [&](const VocabEntry &o) { return *meaningOf(o.word); }))
                return std::nullopt;
            s.prompt = withArticle;
            s.resolution = withArticle;
            break;
        }
        case Kind::hear:
            // Sets no prompt. The choices are display forms of words with the same part of speech.
            if (!fillOptions(s, display, m_words, 2, sameKindOtherWord(e), displayOf()))
                return std::nullopt;
            s.resolution = withArticle;
            break;
        case Kind::translate:
            if (!fillOptions(s, display, m_meaningful, 2, sameKindOtherWord(e), displayOf()))
                return std::nullopt;
            s.prompt = *meaningOf(e.word);
            s.resolution = withArticle;
            break;
        case Kind::form:
            if (!fillOptions(s, *e.plural, m_plurals, 2, [&](const VocabEntry &o) { return o.word != e.word; },
                             [](const VocabEntry &o) { return *o.plural; }))
                return std::nullopt;
            s.prompt = withArticle;
            s.meaning = meaningOf(e.word);
            // German nouns of every gender take "die" in the plural, so the singular's article
            // only decides whether one is shown at all.
            s.resolution = e.article ? "die " + *e.plural : *e.plural;
            break;
        default: return std::nullopt;
        }
        return s;
    }

    static RaceStation grammarStation(Kind kind, const GrammarCard &c, CEFRLevel level)
    {
        RaceStation s;
        s.kind = kind;
        s.level = rawValue(level);
        // An empty explanation leaves the field unset.
        if (!c.why.empty())
            s.why = c.why;
        switch (kind) {
        case Kind::gap:
            s.prompt = replacedAll(*c.text, kCardGap, kShownGap);
            s.options = *c.options;
            s.answer = static_cast<int>(c.answer.value_or(0));
            s.resolution = *c.full;
            s.resolutionAudio = c.audio;
            // Keeps the card's own sentence with its original gap marker, unlike the prompt.
            s.correctionBase = c.text;
            break;
        case Kind::trueFalse:
            s.prompt = *c.text;
            s.options = {"Richtig", "Falsch"};
            s.audio = c.audio;
            // A card that does not say whether it is correct counts as true. For a false one the
            // answer is index 1, "Falsch", and the resolution is the corrected sentence, or the
            // statement itself if the card has no correction.
            if (c.correct.value_or(true)) {
                s.resolution = *c.text;
                s.resolutionAudio = c.audio;
            } else {
                s.answer = 1;
                s.resolution = c.fix.value_or(*c.text);
                s.resolutionAudio = c.audioFix;
                s.correctionBase = c.text;
            }
            break;
        default: {
            // The two sentences stay in card order, so the answer index, the resolution and its
            // audio all follow from this one flag.
            const bool first = c.answer.value_or(0) == 0;
            s.prompt = *c.situation;
            s.options = {*c.a, *c.b};
            s.answer = first ? 0 : 1;
            s.audio = c.audioSituation;
            s.resolution = first ? *c.a : *c.b;
            s.resolutionAudio = first ? c.audioA : c.audioB;
            break;
        }
        }
        return s;
    }

    std::string m_level;
    const RaceContent &m_content;
    SeededGenerator &m_random;

    // The pools are filled once by the constructor and not changed afterwards; the lists further
    // down are the copies that a run uses up.
    Entries m_words, m_nouns, m_speakPool, m_meaningful, m_plurals;
    std::vector<Card> m_gapCards, m_trueFalseCards, m_compareCards;
    std::map<std::string, std::string> m_meanings;

    Entries m_speakList, m_nounList, m_wordList, m_pluralList, m_meaningfulList;
    std::vector<Card> m_gapList, m_trueFalseList, m_compareList;
    // Shared by all word kinds, so a word appears as the subject of at most one station. It may
    // still turn up among the wrong options of others.
    std::set<std::string> m_used;
};

} // namespace

std::optional<RaceDefinition> buildRaceDefinition(CEFRLevel level, std::int64_t count, RaceMode mode, RaceFocus focus,
                                                  const RaceContent &content, SeededGenerator &random)
{
    // Tested on the raw count, because clamping first would turn a request that is too small into
    // a valid one.
    if (count < race::minRaceStations)
        return std::nullopt;
    Builder builder(level, content, random);
    const std::vector<Kind> usable = builder.usableKinds(focus, mode);
    if (usable.empty())
        return std::nullopt;
    std::vector<RaceStation> stations = builder.run(usable, race::clampStationCount(count));
    // A race shorter than requested is accepted as long as it reaches the minimum: 20 wanted and
    // 12 made gives a race of 12.
    if (stations.size() < static_cast<std::size_t>(race::minRaceStations))
        return std::nullopt;
    RaceDefinition d;
    // Drawn after the stations from the same generator, so an equal starting state and equal input
    // give the same id too.
    d.id = randomUuid(random);
    d.level = rawValue(level);
    d.mode = mode;
    d.stations = std::move(stations);
    d.contentVersion = content.contentVersion;
    d.focus = focus;
    return d;
}

} // namespace quendal
