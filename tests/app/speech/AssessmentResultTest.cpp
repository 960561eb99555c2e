// The assessment result view's decisions: the overall verdict and its headline, the word chips
// and the hint cards (their order, identifiers and texts, at most two uncertain per word).
#include <gtest/gtest.h>

#include "ResultViewSupport.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/speech/views/AssessmentHints.h"
#include "app/speech/views/AssessmentResultModel.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Checks how the verdicts of single sounds add up to what the result view shows. Small words are
// built from phones that are fine, uncertain, flagged or grey, and a word without phones stands
// for one that could not be judged. The first tests pass them straight to overallVerdict and
// resultHints; the later ones give them to an AssessmentResultModel through setResults and read
// its title, chips and hints. The id of a word ties the parts together: hint ids begin with it,
// and taps and the selection refer to it.
Word fineWord(std::string text) { return word(std::move(text), std::vector<Phone>{phone("t"), phone("a")}); }
// The uncertain sound is the second phone, so a hint for this word ends in -u1.
Word uncertainWord(std::string text)
{
    return word(std::move(text), std::vector<Phone>{phone("t"), phone("a", Verdict::uncertain)});
}
// Here the first phone carries the verdict, so the hint ends in -f0.
Word flaggedWord(std::string text)
{
    return word(std::move(text), std::vector<Phone>{phone("t", Verdict::flagged), phone("a")});
}

// Hint ids begin with this form without braces, and tapWord finds a word by it.
QString idOf(const Word &w) { return w.id.toString(QUuid::WithoutBraces); }

} // namespace

TEST(AssessmentHints, OverallVerdict)
{
    struct Case {
        const char *name;
        WordResults words;
        Verdict verdict;
    };
    // One flagged word outweighs all the others, whereas uncertain needs every word to be
    // uncertain: an uncertain and a fine word together give fine. An empty list is fine too,
    // although every word in it could be called uncertain, so it needs its own rule.
    const Case cases[] = {
        {"no words", {}, Verdict::fine},
        {"one fine word", {fineWord("Tat")}, Verdict::fine},
        {"any flagged word", {fineWord("a"), flaggedWord("b"), uncertainWord("c")}, Verdict::flagged},
        {"every word uncertain", {uncertainWord("a"), uncertainWord("b")}, Verdict::uncertain},
        {"one fine among uncertain", {uncertainWord("a"), fineWord("b")}, Verdict::fine},
        {"unknown word is uncertain", {word("123", std::nullopt)}, Verdict::uncertain},
        {"a grey flag does not count", {word("Tat", std::vector<Phone>{grey("t", Verdict::flagged), phone("a")})},
         Verdict::fine},
    };
    for (const auto &c : cases)
        EXPECT_EQ(overallVerdict(c.words), c.verdict) << c.name;
}

TEST(AssessmentHints, FlaggedFirstThenAtMostTwoUncertainPerWord)
{
    const Word first = word("Tür", std::vector<Phone>{
                                       phone("t", Verdict::uncertain),
                                       phone("y", Verdict::flagged, "u"),             // advice
                                       phone("ʁ", Verdict::uncertain, "x"),           // between two
                                       grey("y", Verdict::flagged),
                                       phone("ə", Verdict::uncertain),                // third uncertain: dropped
                                   });
    Word second = word("Schal", std::vector<Phone>{phone("ʃ", Verdict::flagged), grey("a", Verdict::uncertain),
                                                   phone("l", Verdict::flagged, "n")});
    // Without a competitor the hint has no other sound to name and says only that this one
    // differed from the standard, as hints[2] shows.
    second.phones->at(0).competitor = std::nullopt;
    const Word unknown = word("42", std::nullopt);
    // The copy keeps the id of the first word, so only the competitor of the grey sound differs.
    auto greyConfusion = first;
    greyConfusion.phones->at(3).competitor = "u"; // the advice pair, but not checkable
    const WordResults words{greyConfusion, unknown, second};

    const auto hints = resultHints(words, "de");
    const auto f = idOf(greyConfusion);
    const auto s = idOf(second);
    std::vector<QString> ids;
    for (const auto &h : hints)
        ids.push_back(h.id);
    // The order runs over the whole take, not word by word: the flagged sounds of both words come
    // first, then the uncertain ones. The number is the index of the phone in its word, so f-u0
    // and f-u2 remain of the first word and index 4 falls to the limit of two. Grey sounds get
    // cards like the others, and the word without phones gets none.
    EXPECT_EQ(ids, (std::vector<QString>{f + "-f1", f + "-f3", s + "-f0", s + "-f2", f + "-u0", f + "-u2", s + "-u1"}));

    ASSERT_EQ(hints.size(), 7u);
    EXPECT_EQ(hints[0].text, "Sounded like u. For ü keep the tongue forward as for i, but round the lips.");
    // The pair is the same as in hints[0], but the sound is grey, so the special advice is
    // replaced by the general text.
    EXPECT_EQ(hints[1].text, "“ü” sounded more like “u”. Listen to the reference and compare.");
    EXPECT_EQ(hints[2].text, "“sch” sounded different from the standard. Listen to the reference and compare.");
    EXPECT_EQ(hints[3].text, "“l” sounded more like “n”. Listen to the reference and compare.");
    EXPECT_EQ(hints[4].text, "“t” was not clear enough to judge. Say it once more, a little more clearly.");
    // An uncertain sound with a competitor names both, the competitor by its label; without one,
    // as in hints[4], the text only asks for a clearer try.
    EXPECT_EQ(hints[5].text,
              "“ʁ” was somewhere between “ʁ” and “ach sound (ch)”. Say it once more, a little more clearly.");
    EXPECT_EQ(hints[6].text, "“a” was not clear enough to judge. Say it once more, a little more clearly.");
    for (std::size_t i = 0; i < hints.size(); ++i) {
        // The first four cards are the flagged ones, in line with the order of the ids.
        EXPECT_EQ(hints[i].flagged, i < 4) << i;
        EXPECT_TRUE(hints[i].word.has_value()) << i;
    }
    EXPECT_EQ(hints[2].word, QString("Schal"));

    // One word: no word line; three flagged sounds give three hints.
    const Word three = word("Tat", std::vector<Phone>{phone("t", Verdict::flagged), phone("a", Verdict::flagged),
                                                      phone("t", Verdict::flagged)});
    // The limit of two holds for uncertain sounds only, so all three flagged ones keep their
    // cards.
    const auto single = resultHints({three}, "de");
    ASSERT_EQ(single.size(), 3u);
    EXPECT_FALSE(single[0].word.has_value());
    EXPECT_EQ(single[2].id, idOf(three) + "-f2");
    EXPECT_TRUE(resultHints({fineWord("Tat")}, "de").empty());
}

TEST(AssessmentHints, LabelsFollowTheLearningLanguage)
{
    // The sound is the same in both calls; only the language passed in decides whether its label
    // is sh or sch.
    const Word w = word("she", std::vector<Phone>{phone("ʃ", Verdict::flagged)});
    EXPECT_EQ(resultHints({w}, "en")[0].text,
              "“sh” sounded different from the standard. Listen to the reference and compare.");
    EXPECT_EQ(resultHints({w}, "de")[0].text,
              "“sch” sounded different from the standard. Listen to the reference and compare.");
}

TEST(AssessmentResultModel, HeadlineChipsCaptionAndHintsPerTake)
{
    TempAppEnvironment env;
    struct Case {
        const char *name;
        WordResults words;
        QString title;
        bool chips, caption;
        int hints;
    };
    // The title counts flagged sounds, not words, so three in one word give "Three sounds". A grey
    // flag is left out of that count but still gets a card, hence one sound and two hints. Twelve
    // is written in digits. In this table only the single fine word hides the chips, and only the
    // takes with more than one word show the caption.
    const Case cases[] = {
        {"empty", {}, "Sounds right", true, false, 0},
        {"one fine word", {fineWord("Tat")}, "Sounds right", false, false, 0},
        {"one flagged word", {flaggedWord("Tat")}, "One sound stood out", true, false, 1},
        {"one unknown word", {word("42", std::nullopt)}, "Not clear yet", true, false, 0},
        {"fine and uncertain", {fineWord("a"), uncertainWord("b")}, "Sounds right", true, true, 1},
        {"two flagged words", {flaggedWord("Tat"), fineWord("und"), flaggedWord("Rat")}, "Two sounds stood out", true,
         true, 2},
        {"three flagged sounds in one word",
         {word("Stadt", std::vector<Phone>{phone("ʃ", Verdict::flagged), phone("t", Verdict::flagged), phone("a"),
                                           phone("t", Verdict::flagged)})},
         "Three sounds stood out", true, false, 3},
        {"a grey flag does not count", {word("Tat", std::vector<Phone>{phone("t", Verdict::flagged), grey("a", Verdict::flagged)})},
         "One sound stood out", true, false, 2},
        {"more than ten", {word("Tat", std::vector<Phone>(12, phone("t", Verdict::flagged)))}, "12 sounds stood out", true,
         false, 12},
    };
    for (const auto &c : cases) {
        AssessmentResultModel model(LearnLanguage::de);
        model.setResults(c.words);
        EXPECT_EQ(model.title(), c.title) << c.name;
        EXPECT_EQ(model.showsChips(), c.chips) << c.name;
        EXPECT_EQ(model.showsCaption(), c.caption) << c.name;
        EXPECT_EQ(model.hints()->count(), c.hints) << c.name;
        // The list holds one chip per word even when the view does not show it, as for the single
        // fine word.
        EXPECT_EQ(model.chips()->count(), int(c.words.size())) << c.name;
    }

    AssessmentResultModel model(LearnLanguage::de);
    model.setResults({word("42", std::nullopt), flaggedWord("Tat")});
    // The flagged second word decides the verdict of the take, while the chip of the first word
    // below keeps its own uncertain verdict.
    EXPECT_EQ(model.verdict(), "flagged");
    EXPECT_EQ(model.symbol(), "exclamationmark.circle.fill");
    EXPECT_EQ(model.detail(), "Compare your recording with the reference at the marked sound.");
    AssessmentResultModel twoFlags(LearnLanguage::de);
    twoFlags.setResults({flaggedWord("Tat"), flaggedWord("Rat")});
    // Two flagged sounds turn the last word of the detail into the plural.
    EXPECT_EQ(twoFlags.detail(), "Compare your recording with the reference at the marked sounds.");
    const auto chip = model.chips()->get(0);
    EXPECT_EQ(chip.value("verdict").toString(), "uncertain");
    EXPECT_EQ(chip.value("symbol").toString(), "questionmark.circle.fill");
    EXPECT_EQ(chip.value("value").toString(), "not clear yet");
    EXPECT_EQ(model.chips()->get(1).value("value").toString(), "needs attention");
    // The word without phones gives no card, so the first hint already belongs to the second word.
    EXPECT_EQ(model.hints()->get(0).value("word").toString(), "Tat");

    // The model's language names the sounds, not the stored learning language.
    const WordResults she{word("she", std::vector<Phone>{phone("ʃ", Verdict::flagged)})};
    env.settings().setValue("learnLanguage", "en");
    model.setResults(she);
    EXPECT_EQ(model.hints()->get(0).value("text").toString(),
              "“sch” sounded different from the standard. Listen to the reference and compare.");
    AssessmentResultModel english(LearnLanguage::en);
    // The stored language is again the opposite of the model's before the results go in, so a
    // model that followed the setting would show sch here.
    env.settings().setValue("learnLanguage", "de");
    english.setResults(she);
    EXPECT_EQ(english.hints()->get(0).value("text").toString(),
              "“sh” sounded different from the standard. Listen to the reference and compare.");
}

TEST(AssessmentResultModel, ChipTapsGoToTheHostAndTheHighlightFollowsOnlyTheHost)
{
    const WordResults words{fineWord("Guten"), flaggedWord("Morgen")};
    AssessmentResultModel model(LearnLanguage::de);
    model.setResults(words);
    model.tapWord(idOf(words[1])); // nobody listens yet: nothing happens

    std::vector<std::string> tapped;
    // The host receives the whole word, although the tap passes only its id.
    model.setOnTapWord([&](const Word &w) { tapped.push_back(w.word); });
    model.tapWord(idOf(words[1]));
    // A random id matches no word in the results, so the host is not called and tapped keeps its
    // single entry.
    model.tapWord(QUuid::createUuid().toString());
    EXPECT_EQ(tapped, (std::vector<std::string>{"Morgen"}));
    // The tap alone lights nothing; the chip changes only when the host answers with setSelected.
    EXPECT_FALSE(model.chips()->get(1).value("selected").toBool());

    model.setSelected(words[1].id);
    EXPECT_FALSE(model.chips()->get(0).value("selected").toBool());
    EXPECT_TRUE(model.chips()->get(1).value("selected").toBool());
    // An empty selection clears the highlight without lighting another chip.
    model.setSelected(std::nullopt);
    EXPECT_FALSE(model.chips()->get(1).value("selected").toBool());
}
