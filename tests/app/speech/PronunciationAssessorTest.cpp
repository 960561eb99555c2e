// The assessor on a model that answers with spelled-out frames: what the model is given, how a
// text's tokens get their phones, verdicts and times, and the results' own rules.
#include <gtest/gtest.h>

#include "app/speech/PronunciationAssessor.h"
#include "tests/app/speech/SpeechTestSupport.h"
#include "tests/support/FakePhonemeModel.h"

using namespace quendal;
using namespace quendal::testing;
using PhonemeScoring::Verdict;
using Phone = PronunciationAssessor::PhoneResult;
using Word = PronunciationAssessor::WordResult;

namespace {

// t a t, then n a s, with blanks around: 2 blanks, t 2–4, a 5–7, t 8–10, blank, n 12–13,
// a 14–15, s 16–18, blanks.
const char kTatNass[] = "0033311133305511222000";

// Each call of assessor() makes a new scripted model and keeps it in model, sharing it with the
// returned assessor. A test can therefore read what the model received, or change its failure or
// answer, after the assessor exists. A second call replaces model, so it then belongs to the
// newest assessor only.
struct AssessorTest : ::testing::Test {
    PronunciationAssessor assessor(const std::string &columns)
    {
        model = std::make_shared<ScriptedModel>(frames(columns));
        return PronunciationAssessor(model, tinyClassMap(), tinyLexicon());
    }

    std::shared_ptr<ScriptedModel> model;
};

// Reduces phone results to their classes, so that the expected sounds can be compared without
// scores and times.
std::vector<std::string> classes(const std::vector<Phone> &phones)
{
    std::vector<std::string> out;
    for (const auto &p : phones)
        out.push_back(p.phoneClass);
    return out;
}

} // namespace

TEST_F(AssessorTest, TakesArePaddedToSixTenthsOfASecondAndCutAtFifteenSeconds)
{
    // At 16,000 samples a second, 0.6 s is 9,600 samples and 15 s is 240,000. The rows cover an
    // empty take, one below the minimum, both limits exactly, one between them that passes
    // unchanged, and one of 20 s that loses its last 5 s.
    struct Case {
        std::size_t samples;
        std::size_t given;
    };
    for (const Case c : {Case{0, 9600}, Case{4800, 9600}, Case{9600, 9600}, Case{48000, 48000}, Case{240000, 240000},
                         Case{320000, 240000}}) {
        // A new assessor for each row means a new model, so received() holds this row's input
        // alone.
        auto a = assessor("0");
        std::vector<float> take(c.samples);
        // The values run from 0.25 to 6.25 and are never zero, so padding cannot be mistaken for
        // the take, and neighbouring samples differ, so a shifted copy would show.
        for (std::size_t i = 0; i < take.size(); ++i)
            take[i] = 0.25f + float(i % 7);
        a.logProbs(take);
        const auto inputs = model->received();
        ASSERT_EQ(inputs.size(), 1u);
        const auto &given = inputs[0];
        ASSERT_EQ(given.size(), c.given) << c.samples << " samples";
        // The take's own samples come first, unchanged; padding is silence.
        const std::size_t kept = std::min(c.samples, c.given);
        EXPECT_TRUE(std::equal(given.begin(), given.begin() + std::ptrdiff_t(kept), take.begin())) << c.samples;
        EXPECT_TRUE(std::all_of(given.begin() + std::ptrdiff_t(kept), given.end(), [](float s) { return s == 0.0f; }))
            << c.samples;
    }
}

TEST(AssessorFrameTest, TheModelSeesAtLeastThirtyAndAtMostSevenHundredFiftyFrames)
{
    // The shared fake gives one frame per 320 samples it is handed.
    auto model = std::make_shared<FakePhonemeModel>(frame(0));
    const PronunciationAssessor assessor(model, tinyClassMap(), tinyLexicon());
    // 4,800 samples are padded to 9,600, and 9,600 / 320 = 30 frames. The 320,000 below are cut to
    // 240,000, and 240,000 / 320 = 750.
    EXPECT_EQ(assessor.logProbs(std::vector<float>(4800)).size(), 30u);
    EXPECT_EQ(assessor.assess(std::vector<float>(320000), "tat").logProbs.size(), 750u);
    // One run for each call: logProbs() and assess() both ask the model exactly once.
    EXPECT_EQ(model->runs, 2);
    model->failure = "model run failed: out of memory";
    EXPECT_THROW(assessor.assess(std::vector<float>(16000), std::vector<std::string>{"t"}), PhonemeModelError);
}

TEST_F(AssessorTest, EveryTokenBecomesAWordAndKnownWordsShareTheAlignmentInOrder)
{
    // The five tokens are two known words, one with a digit, one the lexicon lacks and one it
    // lists without phones. "Tat," keeps its comma in the result although its phones are found
    // without it.
    const auto result = assessor(kTatNass).assess(std::vector<float>(16000), "Tat, nass 3x unbekannt leer");
    ASSERT_EQ(result.words.size(), 5u);
    EXPECT_EQ(result.logProbs, frames(kTatNass));

    const Word &tat = result.words[0];
    EXPECT_EQ(tat.word, "Tat,");
    ASSERT_TRUE(tat.phones);
    EXPECT_EQ(classes(*tat.phones), (std::vector<std::string>{"t", "a", "t"}));
    EXPECT_EQ(tat.verdict(), Verdict::fine);

    const Word &nass = result.words[1];
    ASSERT_TRUE(nass.phones);
    EXPECT_EQ(classes(*nass.phones), (std::vector<std::string>{"n", "a", "s"}));

    // Times: the start of the first and of the last aligned frame, 20 ms each.
    const std::vector<std::pair<double, double>> times{{0.04, 0.08}, {0.10, 0.14}, {0.16, 0.20},
                                                       {0.24, 0.26}, {0.28, 0.30}, {0.32, 0.36}};
    // Both words' phones in one row, since their times must rise through a single alignment: the n
    // of "nass" starts at frame 12, after the t that ends at frame 10.
    std::vector<Phone> all = *tat.phones;
    all.insert(all.end(), nass.phones->begin(), nass.phones->end());
    for (std::size_t k = 0; k < all.size(); ++k) {
        EXPECT_NEAR(all[k].start, times[k].first, 1e-9) << k;
        EXPECT_NEAR(all[k].end, times[k].second, 1e-9) << k;
        EXPECT_EQ(all[k].verdict, Verdict::fine) << k;
        EXPECT_TRUE(all[k].gop) << k;
        EXPECT_TRUE(all[k].checkable) << k;
    }
    // A word ends with its last phone: the s has its last frame at 18, and 18 × 0.02 = 0.36.
    EXPECT_EQ(nass.endTime(), std::optional<double>(0.36));

    // A digit, an unknown word: no phones; a word listed without phones: an empty list.
    for (std::size_t i : {2u, 3u}) {
        EXPECT_FALSE(result.words[i].phones) << result.words[i].word;
        EXPECT_EQ(result.words[i].verdict(), Verdict::uncertain);
        EXPECT_FALSE(result.words[i].endTime());
    }
    ASSERT_TRUE(result.words[4].phones);
    EXPECT_TRUE(result.words[4].phones->empty());
    EXPECT_EQ(result.words[4].verdict(), Verdict::uncertain);
    // Every result word gets an id of its own, so words can be told apart by more than their text.
    EXPECT_NE(result.words[0].id, result.words[1].id);
}

TEST_F(AssessorTest, AnEmptyTextStillRunsTheModelAndItsFailureIsThrown)
{
    for (const char *text : {"", "  \t "}) {
        auto a = assessor(kTatNass);
        EXPECT_TRUE(a.assess(std::vector<float>(16000), text).words.empty()) << text;
        // There is nothing to align, yet the model has run once; this is what lets its failure
        // surface for an empty text too.
        EXPECT_EQ(model->received().size(), 1u) << text;
        // The assessor shares this model, so the failure set now meets its next run.
        model->failure = "model run failed: boom";
        EXPECT_THROW(a.assess(std::vector<float>(16000), text), PhonemeModelError) << text;
    }
    // An unknown word alone: one word without phones, the model run all the same.
    auto a = assessor(kTatNass);
    const auto result = a.assess(std::vector<float>(16000), "Hund");
    ASSERT_EQ(result.words.size(), 1u);
    EXPECT_FALSE(result.words[0].phones);
    EXPECT_EQ(model->received().size(), 1u);
}

TEST_F(AssessorTest, AVowelHeardAsAnotherIsFlaggedWithTheVowelItSoundedLike)
{
    // t ə t where t a t is expected.
    const auto result = assessor("003334443330000").assess(std::vector<float>(16000), "tat");
    // The t sounds fill frames 2 to 4 and 8 to 10, and the ə fills 5 to 7, where the a should be.
    // One flagged phone is enough to flag the whole word, even with fine ones on both sides.
    ASSERT_EQ(result.words.size(), 1u);
    const auto &phones = *result.words[0].phones;
    ASSERT_EQ(phones.size(), 3u);
    EXPECT_EQ(phones[0].verdict, Verdict::fine);
    EXPECT_EQ(phones[1].verdict, Verdict::flagged);
    EXPECT_EQ(phones[1].competitor, std::optional<std::string>("ə"));
    EXPECT_EQ(phones[2].verdict, Verdict::fine);
    EXPECT_EQ(result.words[0].verdict(), Verdict::flagged);
    EXPECT_EQ(PronunciationAssessor::summary(phones), "a!ə");
}

// The verdict rules come with the class map's language: an a where ɐ is expected is German's -er
// ending said as a (fine), but English's "cup" said "cahp" (flagged).
TEST_F(AssessorTest, TheErEndingRuleFollowsTheLanguageOfTheClassMap)
{
    // Columns: blank, a, k, p, ʌ (class ɐ), n; the take is k a p.
    const PhonemeScoring::Vocabulary vocabulary{{"<pad>", 0}, {"a", 1}, {"k", 2}, {"p", 3}, {"\u028C", 4}, {"n", 5}};
    struct Case {
        const char *language;
        Verdict verdict;
    };
    for (const Case c : {Case{"de", Verdict::fine}, Case{"en", Verdict::flagged}, Case{"fa", Verdict::flagged}}) {
        const auto model = std::make_shared<ScriptedModel>(frames("0022211133300"));
        const PronunciationAssessor a(model, PhonemeScoring::ClassMap(vocabulary, c.language), tinyLexicon());
        // The phones are given directly, so the lexicon passed above plays no part.
        const auto phones = a.assess(std::vector<float>(16000), std::vector<std::string>{"k", "\u0250", "p"});
        ASSERT_EQ(phones.size(), 3u) << c.language;
        // The a is named as the competitor in every row; the language changes only the verdict
        // drawn from it.
        EXPECT_EQ(phones[1].competitor, std::optional<std::string>("a")) << c.language;
        EXPECT_EQ(phones[1].verdict, c.verdict) << c.language;
        EXPECT_EQ(phones[0].verdict, Verdict::fine) << c.language;
    }
}

TEST_F(AssessorTest, PhonesThatCannotBeScoredAreUncertainAtTimeZero)
{
    struct Case {
        const char *what;
        std::string columns;
        std::string text;
    };
    // In the first row the phones of "tat" are uncertain as well, although the vocabulary has
    // them: the words share one alignment, and a class it cannot place leaves the whole text
    // unscored. In the second there are no frames to align to.
    for (const Case &c : {Case{"a class the vocabulary lacks", kTatNass, "Hut tat"},
                          Case{"a model without frames", "", "tat"}}) {
        const auto result = assessor(c.columns).assess(std::vector<float>(16000), c.text);
        for (const auto &word : result.words) {
            // The phones are present but unscored, unlike an unknown word, which has no phones at
            // all.
            ASSERT_TRUE(word.phones) << c.what;
            for (const auto &p : *word.phones) {
                EXPECT_EQ(p.verdict, Verdict::uncertain) << c.what << " " << p.phoneClass;
                EXPECT_FALSE(p.gop) << c.what;
                EXPECT_EQ(p.start, 0.0) << c.what;
                EXPECT_EQ(p.end, 0.0) << c.what;
            }
            EXPECT_EQ(word.verdict(), Verdict::uncertain) << c.what;
        }
    }
}

TEST_F(AssessorTest, GivenPhonesAreScoredWithoutTheLexicon)
{
    auto a = assessor(kTatNass);
    const auto byText = a.assess(std::vector<float>(16000), "tat nass");
    // The same six phones as the two words above, without a word boundary. Scores, verdicts and
    // times must all be equal, which shows that the boundary has no influence on the alignment.
    const auto byPhones = a.assess(std::vector<float>(16000), std::vector<std::string>{"t", "a", "t", "n", "a", "s"});
    std::vector<Phone> expected = *byText.words[0].phones;
    expected.insert(expected.end(), byText.words[1].phones->begin(), byText.words[1].phones->end());
    EXPECT_EQ(byPhones, expected);
    EXPECT_TRUE(a.assess(std::vector<float>(16000), std::vector<std::string>{}).empty());
}

TEST_F(AssessorTest, AnOutputThatIsNoTableIsUnsupported)
{
    PhonemeScoring::Logits ragged = frames(kTatNass);
    // One frame is a column shorter than the others, so the answer is no longer a rectangular
    // table.
    ragged[3].pop_back();
    auto a = assessor("");
    // The answer is replaced only after assessor() has made the model; before that call, model
    // does not point to it.
    model->answer = ragged;
    EXPECT_THROW(a.assess(std::vector<float>(16000), "tat"), FeatureUnsupported);
    EXPECT_THROW(a.assess(std::vector<float>(16000), std::vector<std::string>{"t"}), FeatureUnsupported);
    EXPECT_THROW(a.logProbs(std::vector<float>(16000)), FeatureUnsupported);
}

TEST(PhoneResultTest, CalibrationByTheReferenceSoftensOnlyWhatTheReferenceCannotSay)
{
    struct Case {
        Verdict reference, learner, result;
        bool checkable;
    };
    // A fine reference leaves the learner's verdict as it is. An uncertain one turns a flag into
    // uncertain but keeps a fine. A flagged one makes the result uncertain and not checkable, even
    // where the learner was fine, because the reference itself failed on that sound.
    const Case cases[] = {
        {Verdict::fine, Verdict::flagged, Verdict::flagged, true},
        {Verdict::fine, Verdict::uncertain, Verdict::uncertain, true},
        {Verdict::uncertain, Verdict::flagged, Verdict::uncertain, true},
        {Verdict::uncertain, Verdict::fine, Verdict::fine, true},
        {Verdict::uncertain, Verdict::uncertain, Verdict::uncertain, true},
        {Verdict::flagged, Verdict::fine, Verdict::uncertain, false},
        {Verdict::flagged, Verdict::flagged, Verdict::uncertain, false},
    };
    for (const Case &c : cases) {
        const Phone learner{"a", -3.0, c.learner, "ə", 0.1, 0.2, true};
        const Phone reference{"a", -0.5, c.reference, std::nullopt, 0.3, 0.4, true};
        // The rest is the learner's: score -3.0, competitor ə and times 0.1 to 0.2 must survive,
        // and nothing of the reference's -0.5 or 0.3 to 0.4 may appear.
        Phone expected = learner;
        expected.verdict = c.result;
        expected.checkable = c.checkable;
        EXPECT_EQ(learner.adjusted(reference), expected)
            << rawValue(c.reference) << " reference, " << rawValue(c.learner) << " learner";
    }
}

TEST(WordResultTest, TheWordVerdictIgnoresSoundsThatAreNotCheckable)
{
    auto phone = [](Verdict v, bool checkable) { return Phone{"a", -1.0, v, std::nullopt, 0, 0.5, checkable}; };
    struct Case {
        const char *what;
        std::vector<Phone> phones;
        Verdict verdict;
    };
    // Among checkable phones one flag outweighs any uncertain ones, and one uncertain outweighs
    // the fine ones. If none is checkable the word is fine, whereas a word with an empty phone
    // list is uncertain; the two cases must be kept apart.
    const Case cases[] = {
        {"all fine", {phone(Verdict::fine, true), phone(Verdict::fine, true)}, Verdict::fine},
        {"all not checkable", {phone(Verdict::flagged, false), phone(Verdict::uncertain, false)}, Verdict::fine},
        {"one checkable flag among uncertain",
         {phone(Verdict::uncertain, true), phone(Verdict::flagged, true), phone(Verdict::uncertain, true)},
         Verdict::flagged},
        {"uncertain and a flag not checkable", {phone(Verdict::uncertain, true), phone(Verdict::flagged, false)},
         Verdict::uncertain},
        {"no phones", {}, Verdict::uncertain},
    };
    for (const Case &c : cases) {
        const Word word{QUuid::createUuid(), "Tat", c.phones};
        EXPECT_EQ(word.verdict(), c.verdict) << c.what;
    }
}

TEST(SummaryTest, NamesTheSoundsThatAreNotFine)
{
    const std::vector<Phone> phones{{"ʁ", -4.0, Verdict::flagged, "x"},
                                    {"ə", std::nullopt, Verdict::uncertain},
                                    {"a", -0.2, Verdict::fine, "ə"},
                                    {"t", -3.0, Verdict::flagged}};
    // A flagged phone is written with "!" and its competitor if it has one, an uncertain one with
    // "?", and spaces join them. The a is left out because it is fine, even though it carries a
    // competitor.
    EXPECT_EQ(PronunciationAssessor::summary(phones), "ʁ!x ə? t!");
    EXPECT_EQ(PronunciationAssessor::summary({phones[2], phones[2]}), "");
    EXPECT_EQ(PronunciationAssessor::summary({}), "");
}
