// The page of one word over the real stores: what it shows of vocabulary and own words, the
// review section with adding and removing, the source note, deleting an own word in every letter
// case, the recordings link, and Listen through the page's own voice, silenced when it goes.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/audio/voice/ReferenceSpeaker.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/speech/turn/WordVoice.h"
#include "app/words/WordDetailModel.h"
#include "tests/app/words/WordsTestSupport.h"
#include "tests/support/FakeVoiceBackend.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Opens the page's model on real stores once per test. The tests change the stores through the rig
// and then read the model again, so they also show that the page follows its stores without being
// given the word anew.
class WordDetailModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a rig
        // that did not load.
        ASSERT_TRUE(rig.loaded);
        model.setStores(&rig.stores);
    }

    // An own word with every detail given.
    SavedWord ownWord(const std::string &text, std::optional<std::string> source = "manual")
    {
        // Each call draws a fresh id, so "Katze" and "KATZE" are two separate entries. The
        // parameter fills translationSource only; the word's own source is "own" in either case.
        SavedWord word{.id = *Uuid::parse(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()),
                       .text = text,
                       .addedAt = rig.now(),
                       .source = "own",
                       .article = Article::die,
                       .plural = "Katzen",
                       .translation = "cat",
                       .translationSource = std::move(source)};
        return word;
    }

    // The rig stands before the model because members are destroyed in reverse order: the model
    // holds a pointer to the rig's stores and has to go first.
    WordsRig rig;
    WordDetailModel model;
};

TEST_F(WordDetailModelTest, ShowsWhatVocabularyAndOwnWordsSay)
{
    rig.wordList->upsert(ownWord("Katze"));
    struct Case {
        const char *word;
        const char *display, *plural, *meaning, *example, *exampleTranslation;
        bool own;
    };
    const Case cases[] = {
        {"tisch", "Tisch", "die Tische", "table", "Der Tisch ist groß.", "The table is big.", false},
        {"zug", "Zug", "", "train", "", "", false},     // no translation: the gloss
        {"Boot", "Boot", "", "", "", "", false},        // neither: no meaning line
        {"katze", "Katze", "die Katzen", "cat", "", "", true},
        {"unbekannt", "unbekannt", "", "", "", "", false},
    };
    // One model serves all the rows, so each setWord must also clear what the word before it
    // showed. "unbekannt" comes right after "katze" and would otherwise keep its plural, its
    // meaning and the own-word flag.
    for (const Case &c : cases) {
        model.setWord(c.word);
        EXPECT_EQ(model.displayWord(), c.display) << c.word;
        EXPECT_EQ(model.plural(), c.plural) << c.word;
        EXPECT_EQ(model.meaning(), c.meaning) << c.word;
        EXPECT_EQ(model.example(), c.example) << c.word;
        EXPECT_EQ(model.exampleTranslation(), c.exampleTranslation) << c.word;
        EXPECT_EQ(model.isOwn(), c.own) << c.word;
    }
    // The own word's text as stored is what the edit sheet gets.
    model.setWord("KATZE");
    EXPECT_EQ(model.ownText(), "Katze");
}

TEST_F(WordDetailModelTest, ReviewSectionAddsRemovesAndDatesTheNextReview)
{
    model.setWord("tisch");
    // The spy starts after setWord and so counts only what addToReview causes. At least one signal
    // is asked for, not exactly one, since a single change may be announced more than once.
    QSignalSpy changed(&model, &WordDetailModel::contentChanged);
    EXPECT_FALSE(model.inReview());
    model.addToReview();
    EXPECT_GE(changed.count(), 1);
    ASSERT_TRUE(model.inReview());
    EXPECT_EQ(model.box(), 1);
    EXPECT_EQ(model.nextReview(), "Jan 2, 2026") << "the start of the next day";
    EXPECT_EQ(model.knownCounts(), "0 / 0");

    // The dates count from the rig's clock, which stands on Jan 1, 2026: one day on is Jan 2, four
    // days back is Dec 28, 2025. A due or overdue word in box 3 reads "today", while the one in
    // box 0 shows its past date unchanged.
    const struct {
        std::int64_t box;
        double dueInDays;
        const char *next;
    } cases[] = {{3, 0, "today"}, {3, -4, "today"}, {2, 1, "Jan 2, 2026"}, {0, -4, "Dec 28, 2025"}};
    for (const auto &c : cases) {
        rig.review("tisch", c.box, c.dueInDays, 7, 2);
        EXPECT_EQ(model.nextReview(), c.next) << "box " << c.box << " due in " << c.dueInDays;
    }
    EXPECT_EQ(model.knownCounts(), "7 / 2");
    // An existing state is kept by "Add to review".
    model.addToReview();
    // The last row left the word in box 0. A state begun anew would be in box 1, as at the start
    // of the test, so 0 proves that nothing was overwritten.
    EXPECT_EQ(model.box(), 0);

    model.removeFromReview();
    EXPECT_FALSE(model.inReview());
    EXPECT_FALSE(rig.learning->wordState("tisch").has_value());
}

TEST_F(WordDetailModelTest, SourceNoteNamesWhereTheTranslationCameFrom)
{
    // A missing source gives no note, while an unknown one such as "something" reads like
    // "manual".
    const std::pair<std::optional<std::string>, QString> cases[] = {
        {std::nullopt, ""},
        {"apple", "Translation suggested by the on-device translator."},
        {"import", "Imported from an AI chat."},
        {"manual", "Entered by you."},
        {"something", "Entered by you."},
    };
    // The word is set once, before it is an own word at all. The note has to follow each upsert in
    // the loop by itself.
    model.setWord("Katze");
    for (const auto &[source, note] : cases) {
        rig.wordList->upsert(ownWord("Katze", source));
        EXPECT_EQ(model.sourceNote(), note) << source.value_or("absent");
    }
    model.setWord("tisch");
    EXPECT_EQ(model.sourceNote(), "") << "no own word, no note";
}

TEST_F(WordDetailModelTest, DeletingAnOwnWordTakesEveryLetterCaseAndItsReviewState)
{
    // Two entries differ only in letter case and share the review state under "katze". "Hund" with
    // its own state shows that the deletion reaches no further.
    rig.wordList->setWords({ownWord("Katze"), ownWord("KATZE"), ownWord("Hund")});
    rig.review("katze", 2);
    rig.review("hund", 2);
    QSignalSpy closed(&model, &WordDetailModel::closed);

    model.setWord("tisch");
    model.deleteOwnWord();
    EXPECT_EQ(closed.count(), 0) << "not an own word: nothing to delete";
    EXPECT_EQ(rig.wordList->count(), 3);

    model.setWord("katze");
    model.deleteOwnWord();
    EXPECT_EQ(closed.count(), 1);
    // This has to be fatal, because front() on an empty list is undefined.
    ASSERT_EQ(rig.wordList->count(), 1);
    EXPECT_EQ(rig.wordList->words().front().text, "Hund");
    EXPECT_FALSE(rig.learning->wordState("katze").has_value());
    EXPECT_TRUE(rig.learning->wordState("hund").has_value());
    // Reads the file itself, so a deletion that stayed in memory would fail here.
    EXPECT_FALSE(rig.env.readFile("words.json").contains("\"Katze\"")) << "saved";
}

TEST_F(WordDetailModelTest, MyRecordingsAppearsWithTheFirstTake)
{
    model.setWord("tisch");
    EXPECT_FALSE(model.hasRecordings());
    QSignalSpy changed(&model, &WordDetailModel::contentChanged);
    // The take arrives while the page is open, so contentChanged must fire without another
    // setWord.
    rig.takes(" TISCH ", {0.5});
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(model.hasRecordings()) << "the display word's takes, trimmed and in any case";
}

TEST_F(WordDetailModelTest, ListenSpeaksTheWordWithItsArticleAndLeavingStopsIt)
{
    // The test shares ownership of the backend with the catalog, so it can still read what was
    // spoken after handing it over.
    auto backend = std::make_shared<FakeVoiceBackend>();
    backend->setVoices({{"anna", "de-DE", "Anna", VoiceQuality::standard}});
    model.setVoices(std::make_shared<VoiceCatalog>(rig.env.settings(), backend));
    model.setWord("tisch");

    model.listen();
    ASSERT_NE(model.voice(), nullptr);
    ASSERT_EQ(backend->madeCount(), 1u);
    EXPECT_EQ(backend->made(0)->spoken().back().text, "der Tisch");
    model.listenExample();
    // The example is spoken as written, with no article put before it, and through the same
    // backend voice: made(0) gets both texts.
    EXPECT_EQ(backend->made(0)->spoken().back().text, "Der Tisch ist groß.");
    EXPECT_TRUE(model.voice()->speaker().isSpeaking());

    // Leaving ends the speech but keeps the voice object, which the next line still reads.
    model.disappear();
    EXPECT_FALSE(model.voice()->speaker().isSpeaking());
}

} // namespace
