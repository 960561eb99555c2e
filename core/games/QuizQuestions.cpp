/*
 * Builds the questions of a quiz run from the learner's words and grammar cards. For each game,
 * makeQuestions gathers the candidates, gives up with an empty list when they are fewer than the
 * game's minimum, and has one builder turn each drawn candidate into a question. Candidates are
 * handled as pointers into the content, which must stay unchanged meanwhile, while finished
 * questions hold their own strings. Randomness comes from the generator passed in, so adding,
 * removing or reordering a draw changes what a given seed yields.
 */
#include "core/games/QuizQuestions.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/text/DistinctTexts.h"

namespace quendal {
namespace {

constexpr std::string_view kGapMark = "___";
constexpr std::string_view kGapShown = "\uFF3F\uFF3F";

// Shuffles the full list before cutting it, so any item can be drawn, without repeats. Fewer items
// than `count` are all kept.
template <class T> std::vector<T> shuffledPrefix(std::vector<T> items, std::size_t count, SeededGenerator &random)
{
    shuffleWith(items, random);
    if (items.size() > count)
        items.resize(count);
    return items;
}

std::string shownGap(std::string text)
{
    std::string out;
    std::size_t from = 0;
    // Each mark is replaced and the search resumes behind it; "a ___ b" becomes "a ", the two wide
    // underscores and " b", whose tail is added after the loop.
    for (std::size_t at = text.find(kGapMark); at != std::string::npos; at = text.find(kGapMark, from)) {
        out.append(text, from, at - from);
        out.append(kGapShown);
        from = at + kGapMark.size();
    }
    out.append(text, from);
    return out;
}

std::string levelCode(CEFRLevel level) { return std::string(rawValue(level)); }

// The right word and three others from the pool that differ from it and from each other as
// shown; none when the pool has too few such words.
std::optional<GameQuestion> blitzQuestion(const QuizWord &word, const std::vector<const QuizWord *> &pool,
                                          bool rightToLeft, SeededGenerator &random)
{
    // Compared by the entry's word, so a second record of the same word is no wrong option either.
    std::vector<const QuizWord *> others;
    for (const QuizWord *other : pool)
        if (other->entry.word != word.entry.word)
            others.push_back(other);
    shuffleWith(others, random);
    std::vector<std::string> options{word.shown};
    // Starting with the right word's text keeps out another word that is shown the same way, which
    // would make two buttons right.
    text::DistinctTexts shown({word.shown});
    for (const QuizWord *other : others) {
        if (options.size() == 4)
            break;
        if (shown.take(other->shown))
            options.push_back(other->shown);
    }
    if (options.size() < 4)
        return std::nullopt;
    shuffleWith(options, random);

    GameQuestion q;
    q.hint = "Which word is it?";
    q.prompt = word.meaning.value_or(word.entry.word);
    // The right option has moved in the shuffle, so it is searched again, and this must happen
    // before `options` is moved away.
    q.answer = static_cast<int>(std::find(options.begin(), options.end(), word.shown) - options.begin());
    q.options = std::move(options);
    q.resolvedSpoken = word.entry.word;
    q.isWord = true;
    q.reviewWord = word.entry.word;
    q.rightToLeft = rightToLeft;
    return q;
}

GameQuestion articleQuestion(const QuizWord &word)
{
    GameQuestion q;
    q.hint = "der, die or das?";
    q.prompt = word.entry.word;
    q.subtitle = word.meaning;
    for (const Article article : kAllArticles)
        q.options.emplace_back(rawValue(article));
    // The caller must have checked that the word has an article. Its enumeration value serves as
    // option index, so kAllArticles has to list the articles in that same order.
    q.answer = static_cast<int>(*word.entry.article);
    q.spoken = word.entry.word;
    q.resolvedSpoken = std::string(rawValue(*word.entry.article)) + " " + word.entry.word;
    q.isWord = true;
    q.reviewWord = word.entry.word;
    return q;
}

struct GapOptions {
    std::vector<std::string> options;
    int answer = 0;
};

// The card's options in its order, each text once (ignoring case, as every game's options): a
// repeat of the right one is dropped wherever it stands, so one button is right.
GapOptions gapOptions(const GrammarCard &card)
{
    const std::vector<std::string> all = card.options.value_or(std::vector<std::string>{});
    const std::int64_t answer = card.answer.value_or(0);
    // An answer outside the options is passed through untouched; isGapCard tests the range before
    // it calls this, so such cards do not become questions.
    if (answer < 0 || std::cmp_greater_equal(answer, all.size()))
        return {all, static_cast<int>(answer)};
    const std::string &right = all[static_cast<std::size_t>(answer)];
    GapOptions out;
    // Seeded with the right text, so a repeat standing before the right option is refused as well.
    text::DistinctTexts shown({right});
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (std::cmp_equal(i, answer)) {
            // The index counts the options kept so far, not those of the card: "den", "dem", "Den"
            // with answer 2 drop "den", keep "dem", and put "Den" at 1.
            out.answer = static_cast<int>(out.options.size());
            out.options.push_back(right);
        } else if (shown.take(all[i])) {
            out.options.push_back(all[i]);
        }
    }
    return out;
}

GameQuestion gapQuestion(const GrammarTopic &topic, const GrammarCard &card)
{
    GapOptions options = gapOptions(card);
    GameQuestion q;
    q.hint = topic.title;
    q.prompt = shownGap(card.text.value_or(std::string()));
    q.options = std::move(options.options);
    q.answer = options.answer;
    q.resolvedSpoken = card.full;
    q.audio = card.audio;
    q.resolvedAudio = card.solutionAudio();
    q.audioLevel = levelCode(topic.level);
    // Keeps the card's own text with its "___" marks, unlike the prompt, where they are replaced.
    q.correctionBase = card.text;
    return q;
}

GameQuestion trueFalseQuestion(const GrammarTopic &topic, const GrammarCard &card)
{
    // A card that does not say whether it is correct counts as a right sentence.
    const bool wrong = card.correct.has_value() && !*card.correct;
    GameQuestion q;
    q.hint = "Is this sentence correct?";
    q.prompt = card.text.value_or(std::string());
    q.options = {"Richtig", "Falsch"};
    q.answer = wrong ? 1 : 0;
    q.spoken = card.text;
    // A right sentence gets neither a resolved text nor a correction base, as there is nothing to
    // correct.
    if (wrong) {
        q.resolvedSpoken = card.fix;
        q.correctionBase = card.text;
    }
    q.audio = card.audio;
    q.resolvedAudio = card.audioFix;
    q.audioLevel = levelCode(topic.level);
    q.showsWrongSentence = true;
    return q;
}

using Groups = std::map<std::string, std::vector<const QuizWord *>>;

Groups groupsOf(const std::vector<QuizWord> &words, bool byTopic)
{
    Groups groups;
    for (const QuizWord &word : words) {
        // Words without a topic are left out of topic groups, which also makes the dereference
        // below valid.
        if (byTopic && !word.entry.topic)
            continue;
        groups[byTopic ? *word.entry.topic : word.entry.partOfSpeech].push_back(&word);
    }
    // A main group must supply three words. Since any group may be drawn as the main one, smaller
    // groups go entirely, even though one word would do for the odd one.
    std::erase_if(groups, [](const auto &group) { return group.second.size() < 3; });
    return groups;
}

// Three words of one group and one of another, all four shown differently; none when the drawn
// groups do not give that.
std::optional<GameQuestion> oddOneQuestion(const std::vector<std::string> &keys, const Groups &groups,
                                           bool topicGroups, const QuizContent &content, SeededGenerator &random)
{
    // Needs at least two keys, or no other group is left to draw from; the caller's check against
    // the minimum sees to that.
    const std::string &mainKey = keys[randomBelow(random, keys.size())];
    std::vector<std::string> otherKeys;
    for (const std::string &key : keys)
        if (key != mainKey)
            otherKeys.push_back(key);
    const std::string &oddKey = otherKeys[randomBelow(random, otherKeys.size())];

    // A copy, because the groups are shared by all attempts and the shuffle must not reorder them.
    std::vector<const QuizWord *> mainGroup = groups.at(mainKey);
    shuffleWith(mainGroup, random);
    std::vector<const QuizWord *> four;
    std::vector<std::string> options;
    text::DistinctTexts shown;
    for (const QuizWord *word : mainGroup) {
        if (four.size() == 3)
            break;
        if (shown.take(word->shown)) {
            four.push_back(word);
            options.push_back(word->shown);
        }
    }
    std::vector<const QuizWord *> oddGroup = groups.at(oddKey);
    shuffleWith(oddGroup, random);
    // The test also records the text it accepts. It skips words shown like one of the main group
    // and stops at the first that differs.
    const auto odd = std::find_if(oddGroup.begin(), oddGroup.end(),
                                  [&](const QuizWord *word) { return shown.take(word->shown); });
    if (four.size() < 3 || odd == oddGroup.end())
        return std::nullopt;
    four.push_back(*odd);
    shuffleWith(four, random);

    GameQuestion q;
    q.hint = "Which one does not belong?";
    for (const QuizWord *word : four)
        q.options.push_back(word->shown);
    // Compares pointers, not texts, to find where the shuffle put the odd word.
    q.answer = static_cast<int>(std::find(four.begin(), four.end(), *odd) - four.begin());
    if (topicGroups) {
        // The prompt names the group of the three, not that of the odd word; a topic without a
        // title leaves it empty.
        const auto title = content.topicTitles.find(mainKey);
        q.prompt = title != content.topicTitles.end() ? title->second : std::string();
    } else {
        const std::string_view key = wordClassTitle(mainKey);
        q.prompt = content.localize ? content.localize(key) : std::string(key);
    }
    q.resolvedSpoken = (*odd)->entry.word;
    q.isWord = true;
    q.reviewWord = (*odd)->entry.word;
    return q;
}

template <class Keep, class Make>
std::vector<GameQuestion> cardQuestions(const QuizContent &content, QuizSize size, SeededGenerator &random, Keep keep,
                                        Make make)
{
    // Each card is paired with its topic, because the builders take the title and level from
    // there.
    std::vector<std::pair<const GrammarTopic *, const GrammarCard *>> pairs;
    for (const GrammarTopic *topic : content.topics)
        for (const GrammarCard &card : topic->cards)
            if (keep(card))
                pairs.emplace_back(topic, &card);
    if (pairs.size() < size.minimum)
        return {};
    std::vector<GameQuestion> questions;
    for (const auto &[topic, card] : shuffledPrefix(std::move(pairs), size.questions, random))
        questions.push_back(make(*topic, *card));
    return questions;
}

} // namespace

QuizSize quizSize(Game game)
{
    // The minimum counts candidate words or cards, except for oddOne, where it counts groups.
    switch (game) {
    case Game::blitz:
    case Game::article:
        return {8, 15};
    case Game::gap:
        return {6, 12};
    case Game::oddOne:
        return {2, 12};
    case Game::trueFalse:
        return {6, 15};
    }
    return {0, 0};
}

std::string_view wordClassTitle(std::string_view partOfSpeech)
{
    if (partOfSpeech == "n")
        return "Nouns";
    if (partOfSpeech == "v")
        return "Verbs";
    if (partOfSpeech == "a")
        return "Adjectives";
    return "Words";
}

bool isGapCard(const GrammarCard &card)
{
    if (card.type != GrammarCardKind::choose && card.type != GrammarCardKind::ending)
        return false;
    const std::size_t options = card.options ? card.options->size() : 0;
    // A missing answer means the first option, as in gapOptions.
    const std::int64_t answer = card.answer.value_or(0);
    // The range is tested before gapOptions runs, and the count is taken again on its result:
    // "der" and "Der" are two options on the card but one button, so the card is refused.
    return card.text && !card.text->empty() && options >= 2 && answer >= 0 && std::cmp_less(answer, options) &&
           gapOptions(card).options.size() >= 2;
}

std::vector<GameQuestion> makeQuestions(Game game, const QuizContent &content, SeededGenerator &random)
{
    const QuizSize size = quizSize(game);
    std::vector<GameQuestion> questions;
    switch (game) {
    case Game::blitz: {
        std::vector<const QuizWord *> candidates;
        for (const QuizWord &word : content.words)
            if (word.meaning)
                candidates.push_back(&word);
        if (candidates.size() < size.minimum)
            return {};
        // The candidates are copied here, not moved, because they also serve as the pool of wrong
        // options. A word for which too few differing options exist is skipped without
        // replacement, so the run can be shorter than planned.
        for (const QuizWord *word : shuffledPrefix(candidates, size.questions, random))
            if (auto q = blitzQuestion(*word, candidates, content.rightToLeft, random))
                questions.push_back(std::move(*q));
        break;
    }
    case Game::article: {
        std::vector<const QuizWord *> candidates;
        for (const QuizWord &word : content.words)
            if (word.entry.partOfSpeech == "n" && word.entry.article)
                candidates.push_back(&word);
        if (candidates.size() < size.minimum)
            return {};
        // Moving is fine here, as the list is not needed again.
        for (const QuizWord *word : shuffledPrefix(std::move(candidates), size.questions, random))
            questions.push_back(articleQuestion(*word));
        break;
    }
    case Game::gap:
        return cardQuestions(content, size, random, isGapCard, gapQuestion);
    case Game::oddOne: {
        Groups groups = groupsOf(content.words, true);
        // Topics are preferred; with fewer than two usable ones the words are regrouped by part of
        // speech.
        const bool topicGroups = groups.size() >= 2;
        if (!topicGroups)
            groups = groupsOf(content.words, false);
        if (groups.size() < size.minimum)
            return {};
        std::vector<std::string> keys;
        // The map yields its keys sorted, so a drawn index means the same group whenever the
        // content is the same.
        for (const auto &group : groups)
            keys.push_back(group.first);
        // Counts attempts, not questions: a failed draw is not repeated, and as every attempt
        // draws afresh, groups and words can recur within a run.
        for (std::size_t attempt = 0; attempt < size.questions; ++attempt)
            if (auto q = oddOneQuestion(keys, groups, topicGroups, content, random))
                questions.push_back(std::move(*q));
        break;
    }
    case Game::trueFalse:
        return cardQuestions(
            content, size, random, [](const GrammarCard &card) { return card.type == GrammarCardKind::truefalse; },
            trueFalseQuestion);
    }
    return questions;
}

} // namespace quendal
