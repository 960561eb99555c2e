/*
 * Drives the sheet for adding or editing an own word without its screen. Each test opens an
 * OwnWordModel over a WordSheetRig, sets fields as a learner would, and reads back the fields,
 * their notes or the stored SavedWord. Values from the dictionary appear as soon as setText()
 * returns, whereas translator answers arrive later, during rig.settle(). save() then writes the
 * form to the rig's word list, leaving out what the dictionary already says.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/foundation/stores/FreshId.h"
#include "core/review/ReviewScheduler.h"
#include "tests/app/words/WordSheetRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// A sheet opened over the rig for a new word (empty `existing`) or an own word.
std::unique_ptr<OwnWordModel> openSheet(WordSheetRig &rig, const QString &existing = {})
{
    // The word goes in as a property before open(), because open() itself receives just the rig's
    // setup.
    auto model = std::make_unique<OwnWordModel>();
    model->setProperty("existingText", existing);
    model->open(rig.ownSetup());
    return model;
}

SavedWord ownWord(WordSheetRig &rig, std::string text, std::string source)
{
    // The date comes from the rig's clock. Tests move that clock forward before they edit, so a
    // date stamped anew would show. Fields not named here stay empty.
    return SavedWord{.id = freshId(),
                     .text = std::move(text),
                     .addedAt = rig.env.time().now(),
                     .source = std::move(source)};
}

} // namespace

TEST(OwnWordModel, TypingAWordTheDictionaryKnowsFillsTheEmptyFieldsOnce)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    auto sheet = openSheet(rig);
    EXPECT_FALSE(sheet->editing());
    EXPECT_EQ(sheet->title(), "New word");
    EXPECT_EQ(sheet->saveTitle(), "Add");
    EXPECT_FALSE(sheet->canSave());

    // The learner's own plural is kept; everything empty is filled from the entry.
    sheet->setPlural("Tischlein");
    // Neither the leading article nor the lower case hinders the match with the entry Tisch.
    sheet->setText("der tisch");
    EXPECT_TRUE(sheet->knownWord());
    EXPECT_EQ(sheet->dictionaryNote(), "In our dictionary: der Tisch");
    // Positions in the article choice: 0 is none, 1 der, 2 die and 3 das.
    EXPECT_EQ(sheet->articleIndex(), 1);
    EXPECT_EQ(sheet->plural(), "Tischlein");
    EXPECT_EQ(sheet->translation(), "masa");
    EXPECT_EQ(sheet->example(), "Der Tisch ist groß.");
    EXPECT_EQ(sheet->exampleTranslation(), "Masa büyük.");
    EXPECT_EQ(sheet->form().translationSource, std::nullopt) << "a filled translation is not typed";

    // A field the learner emptied is theirs: the entry does not fill it again, even after the
    // text left the entry and came back.
    sheet->setTranslation("");
    sheet->setText("der tisc");
    sheet->setText("Tisch ");
    EXPECT_EQ(sheet->translation(), "");

    // The notes below the word.
    const std::vector<std::pair<QString, QString>> notes{
        {"Spaten", "Not in our dictionary. Check the spelling, then enter article and translation yourself."},
        {"Sp", "Not in our dictionary. Check the spelling, then enter article and translation yourself."},
        {"S", ""},
        {"  ", ""},
        {"DAS HAUS", "In our dictionary: das Haus"},
    };
    // The note starts at two characters: "S" and plain blanks stay silent, while "Sp" is already
    // reported as not found. All texts pass through the same sheet, so each note has to replace
    // the one before it.
    for (const auto &[text, note] : notes) {
        sheet->setText(text);
        EXPECT_EQ(sheet->dictionaryNote(), note) << text.toStdString();
        EXPECT_EQ(sheet->knownWord(), note.startsWith("In our")) << text.toStdString();
    }
}

TEST(OwnWordModel, TheDictionarysFillsFollowTheWordAndTheLearnersValuesStay)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    // The expected state of the five fields, with one letter per field for the note beside it. For
    // example, "--d--" says that the translation alone comes from the dictionary.
    struct Form {
        int article;
        QString plural, translation, example, exampleTranslation;
        QString notes; // article, plural, translation, example, example translation: d(ictionary), s(uggested), -
    };
    const auto check = [](const OwnWordModel &sheet, const Form &want) {
        EXPECT_EQ(sheet.articleIndex(), want.article);
        EXPECT_EQ(sheet.plural(), want.plural);
        EXPECT_EQ(sheet.translation(), want.translation);
        EXPECT_EQ(sheet.example(), want.example);
        EXPECT_EQ(sheet.exampleTranslation(), want.exampleTranslation);
        // A note with any other wording becomes '?', which none of the expected strings contains,
        // so a changed text fails the comparison.
        QString notes;
        for (const QString &note : {sheet.articleNote(), sheet.pluralNote(), sheet.translationNote(),
                                    sheet.exampleNote(), sheet.exampleTranslationNote()})
            notes += note == "from the dictionary" ? 'd' : note == "suggested" ? 's' : note.isEmpty() ? '-' : '?';
        EXPECT_EQ(notes, want.notes);
    };

    // A known word replaced by one the dictionary does not know: nothing of the first stays.
    auto sheet = openSheet(rig);
    // Lets the answer about the language pair arrive; until then canSuggest() is false and no
    // suggestion can be had.
    rig.settle();
    sheet->setText("Tisch");
    check(*sheet, {1, "Tische", "masa", "Der Tisch ist groß.", "Masa büyük.", "ddddd"});
    sheet->setText("Kastanie");
    // All five fills leave together with the word they came from, and the article falls back to
    // none.
    check(*sheet, {0, "", "", "", "", "-----"});
    sheet->suggest();
    rig.settle();
    // The fake translator answers with the target language and the text it was given, so the value
    // itself shows which request it belongs to.
    check(*sheet, {0, "", "tr:Kastanie", "", "", "--s--"});
    ASSERT_TRUE(sheet->save());
    const SavedWord kastanie = *rig.stored("Kastanie");
    // Fields left empty are stored as nullopt, not as empty strings.
    EXPECT_EQ(kastanie.article, std::nullopt);
    EXPECT_EQ(kastanie.plural, std::nullopt);
    EXPECT_EQ(kastanie.example, std::nullopt);
    EXPECT_EQ(kastanie.exampleTranslation, std::nullopt);
    EXPECT_EQ(kastanie.translation, "tr:Kastanie");

    // What the learner typed or chose stays through every change of the word; the rest is the
    // current entry's.
    sheet = openSheet(rig);
    sheet->setText("Tisch");
    sheet->setArticleIndex(3);
    sheet->setPlural("Tischlein");
    sheet->setExample("Mein Tisch.");
    sheet->setText("Apfel");
    // Article, plural and example were set by hand, so they stay and carry no note. The
    // translation was left alone and therefore moves from "masa" to "elma".
    check(*sheet, {3, "Tischlein", "elma", "Mein Tisch.", "", "--d--"});
    sheet->setText("Stuhl");
    // Stuhl brings no translation, so "elma" has to go instead of lingering under the wrong word.
    check(*sheet, {3, "Tischlein", "", "Mein Tisch.", "", "-----"});
    sheet->setText("essen");
    check(*sheet, {3, "Tischlein", "yemek", "Mein Tisch.", "", "--d--"});

    // A suggestion belongs to the word it was asked for: a new word drops it, and the answer
    // that was on its way for the old word does not land.
    sheet = openSheet(rig);
    rig.settle();
    sheet->setText("Spaten");
    sheet->suggest();
    rig.settle();
    EXPECT_EQ(sheet->translation(), "tr:Spaten");
    // One changed letter is enough to drop the suggestion, and its source mark goes with it.
    sheet->setText("Spatel");
    EXPECT_EQ(sheet->translation(), "");
    EXPECT_EQ(sheet->form().translationSource, std::nullopt);
    sheet->suggest();
    // The request for "Spatel" is still open when the text changes back. Its answer no longer fits
    // the word, and the earlier suggestion for "Spaten" is not brought back either, so the field
    // stays empty.
    sheet->setText("Spaten");
    rig.settle();
    EXPECT_EQ(sheet->translation(), "");
}

TEST(OwnWordModel, SavingKeepsOnlyWhatTheDictionaryDoesNotSay)
{
    // `edit` runs on a form already filled from the entry Tisch; `check` sees the word after it
    // was saved.
    struct Case {
        const char *name;
        std::function<void(OwnWordModel &)> edit;
        std::function<void(const SavedWord &, WordSheetRig &)> check;
    };
    // A field that equals the dictionary's value is stored as nullopt. `noArticle` tells a
    // deliberate "none" from an article left to the dictionary: position 0 stores true there,
    // while position 3 stores das and leaves it empty.
    const std::vector<Case> cases{
        {"unchanged fills", [](OwnWordModel &) {},
         [](const SavedWord &w, WordSheetRig &) {
             EXPECT_EQ(w.article, std::nullopt);
             EXPECT_EQ(w.noArticle, std::nullopt);
             EXPECT_EQ(w.plural, std::nullopt);
             EXPECT_EQ(w.translation, std::nullopt);
             EXPECT_EQ(w.translationSource, std::nullopt);
             EXPECT_EQ(w.example, std::nullopt);
             EXPECT_EQ(w.exampleTranslation, std::nullopt);
         }},
        {"own translation and plural", [](OwnWordModel &m) { m.setTranslation(" sehpa "); m.setPlural("Tischer"); },
         [](const SavedWord &w, WordSheetRig &) {
             // The blanks around " sehpa " are trimmed before storing.
             EXPECT_EQ(w.translation, "sehpa");
             EXPECT_EQ(w.translationSource, "manual");
             EXPECT_EQ(w.plural, "Tischer");
         }},
        {"typed back to the dictionary's translation", [](OwnWordModel &m) { m.setTranslation("mas"); m.setTranslation("masa"); },
         [](const SavedWord &w, WordSheetRig &) {
             // What counts at saving is the final value, not the typing on the way: the text
             // equals the entry's again, so both the translation and its source are dropped.
             EXPECT_EQ(w.translation, std::nullopt);
             EXPECT_EQ(w.translationSource, std::nullopt);
         }},
        {"none over the dictionary's article", [](OwnWordModel &m) { m.setArticleIndex(0); },
         [](const SavedWord &w, WordSheetRig &rig) {
             EXPECT_EQ(w.article, std::nullopt);
             EXPECT_EQ(w.noArticle, true);
             // The choice reaches the vocabulary as well: once the word is saved, Tisch has no
             // article there and is shown without one.
             EXPECT_EQ(rig.vocabulary->article("Tisch"), std::nullopt);
             EXPECT_EQ(rig.vocabulary->withArticle("tisch"), "Tisch");
         }},
        {"another article", [](OwnWordModel &m) { m.setArticleIndex(3); },
         [](const SavedWord &w, WordSheetRig &rig) {
             EXPECT_EQ(w.article, Article::das);
             EXPECT_EQ(w.noArticle, std::nullopt);
             EXPECT_EQ(rig.vocabulary->withArticle("Tisch"), "das Tisch");
         }},
        {"own example, its translation kept", [](OwnWordModel &m) { m.setExample("Mein Tisch."); m.setExampleTranslation("Benim masam."); },
         [](const SavedWord &w, WordSheetRig &) {
             EXPECT_EQ(w.example, "Mein Tisch.");
             EXPECT_EQ(w.exampleTranslation, "Benim masam.");
         }},
        {"example translation without example", [](OwnWordModel &m) { m.setExample(" "); m.setExampleTranslation("Benim masam."); },
         [](const SavedWord &w, WordSheetRig &) {
             // A blank example counts as none, and a translation without its sentence is not kept.
             EXPECT_EQ(w.example, std::nullopt);
             EXPECT_EQ(w.exampleTranslation, std::nullopt);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WordSheetRig rig;
        ASSERT_TRUE(rig.loaded);
        auto sheet = openSheet(rig);
        // The spy has to be attached before save(), or the signal would be missed.
        QSignalSpy saved(sheet.get(), &OwnWordModel::saved);
        sheet->setText("tisch");
        c.edit(*sheet);
        ASSERT_TRUE(sheet->save());
        EXPECT_EQ(saved.count(), 1);
        // Guards the front() below, which must not be called on an empty list.
        ASSERT_EQ(rig.wordList->count(), 1);
        const SavedWord &word = rig.wordList->words().front();
        EXPECT_EQ(word.text, "Tisch") << "the dictionary's spelling";
        EXPECT_EQ(word.source, "own");
        EXPECT_EQ(word.addedAt, rig.env.time().now());
        c.check(word, rig);
        // Saved to the file, as it is in memory.
        WordListStore reread(rig.env.stores());
        // A second store over the same files reads the word back, so the comparison covers each
        // stored field and not just the copy in memory.
        ASSERT_EQ(reread.count(), 1);
        EXPECT_EQ(reread.words().front(), word);
    }
}

TEST(OwnWordModel, ANewWordGoesIntoReviewOnlyWhenAsked)
{
    for (const bool review : {true, false}) {
        WordSheetRig rig;
        ASSERT_TRUE(rig.loaded);
        auto sheet = openSheet(rig);
        sheet->setText("Spaten");
        sheet->setAddToReview(review);
        ASSERT_TRUE(sheet->save());
        EXPECT_EQ(rig.stored("Spaten")->text, "Spaten") << "a word the dictionary does not know keeps its spelling";
        const auto state = rig.learning->wordState("spaten");
        EXPECT_EQ(state.has_value(), review);
        if (state) {
            EXPECT_EQ(state->box, 1);
            // The expected due date is worked out from the rig's clock, which has not moved since
            // save(), so both sides start from the same moment.
            EXPECT_EQ(state->due, ReviewScheduler::introduce(rig.env.time().now(), rig.env.time().calendar()).due);
        }
    }
    // Nothing is stored without a text.
    WordSheetRig rig;
    auto sheet = openSheet(rig);
    sheet->setText(" \n ");
    EXPECT_FALSE(sheet->save());
    EXPECT_EQ(rig.wordList->count(), 0);
}

TEST(OwnWordModel, EditingKeepsTheWordItsTextAndItsReviewState)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    // `source` says where the word came from and `translationSource` where its translation came
    // from. Both start as "import" so that the edit below can show that just one of them changes.
    SavedWord spaten = ownWord(rig, "Spaten", "import");
    spaten.article = Article::der;
    spaten.translation = "kürek";
    spaten.translationSource = "import";
    spaten.example = "Der Spaten ist neu.";
    rig.wordList->upsert(spaten);
    rig.wordList->upsert(ownWord(rig, "Tisch", "own"));
    // Moves the clock on by more than a day; without this step a new `addedAt` would equal the old
    // one and go unnoticed.
    rig.env.time().advance(std::chrono::hours(30));

    // The lower-case text finds the stored "Spaten", and the sheet then shows the stored spelling.
    auto sheet = openSheet(rig, "spaten");
    ASSERT_TRUE(sheet->editing());
    EXPECT_EQ(sheet->title(), "Edit");
    EXPECT_EQ(sheet->saveTitle(), "Save");
    EXPECT_EQ(sheet->text(), "Spaten");
    EXPECT_EQ(sheet->articleIndex(), 1);
    EXPECT_EQ(sheet->translation(), "kürek");
    EXPECT_EQ(sheet->example(), "Der Spaten ist neu.");

    // The text is read-only: a rename would leave the word under its old text.
    sheet->setText("Schaufel");
    EXPECT_EQ(sheet->text(), "Spaten");
    sheet->setTranslation("bel");
    sheet->setArticleIndex(0);
    ASSERT_TRUE(sheet->save());
    ASSERT_EQ(rig.wordList->count(), 2);
    const SavedWord edited = *rig.stored("Spaten");
    EXPECT_EQ(edited.id, spaten.id);
    EXPECT_EQ(edited.addedAt, spaten.addedAt);
    EXPECT_EQ(edited.source, "import");
    EXPECT_EQ(edited.translation, "bel");
    // A new translation typed by the learner turns its source to "manual", while the word itself
    // stays an import.
    EXPECT_EQ(edited.translationSource, "manual");
    EXPECT_EQ(edited.article, std::nullopt);
    EXPECT_EQ(edited.noArticle, std::nullopt) << "no dictionary article to choose against";
    EXPECT_FALSE(rig.learning->wordState("spaten")) << "editing never puts a word into review";

    // An own dictionary word left to the dictionary opens with the dictionary's article, unfilled.
    auto tisch = openSheet(rig, "Tisch");
    // Unlike a new word, an existing one is not filled on opening: the article shows the
    // dictionary's der, but the translation and plural that the word does not store stay empty.
    EXPECT_EQ(tisch->articleIndex(), 1);
    EXPECT_EQ(tisch->translation(), "");
    EXPECT_EQ(tisch->plural(), "");
}

TEST(OwnWordModel, AddingAnOwnWordAgainUpdatesItInsteadOfReplacingIt)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    SavedWord spaten = ownWord(rig, "Spaten", "import");
    spaten.plural = "Spaten";
    spaten.translation = "kürek";
    spaten.translationSource = "import";
    spaten.example = "Der Spaten ist neu.";
    rig.wordList->upsert(spaten);
    SavedWord tisch = ownWord(rig, "Tisch", "own");
    tisch.noArticle = true;
    rig.wordList->upsert(tisch);
    rig.env.time().advance(std::chrono::hours(2));

    auto sheet = openSheet(rig);
    // This sheet was opened for a new word, yet its text matches a stored one apart from case.
    // Fields left empty here do not erase the stored ones: just the article is new, and identity,
    // spelling, date and source remain the old word's.
    sheet->setText("spaten");
    sheet->setArticleIndex(1);
    ASSERT_TRUE(sheet->save());
    ASSERT_EQ(rig.wordList->count(), 2);
    const SavedWord merged = *rig.stored("spaten");
    EXPECT_EQ(merged.id, spaten.id);
    EXPECT_EQ(merged.text, "Spaten");
    EXPECT_EQ(merged.addedAt, spaten.addedAt);
    EXPECT_EQ(merged.source, "import");
    EXPECT_EQ(merged.plural, "Spaten");
    EXPECT_EQ(merged.translation, "kürek");
    EXPECT_EQ(merged.translationSource, "import");
    EXPECT_EQ(merged.example, "Der Spaten ist neu.");
    EXPECT_EQ(merged.article, Article::der);

    // Choosing the dictionary's article again ends the learner's "none".
    auto again = openSheet(rig);
    again->setText("Tisch");
    // Position 2 is die, which differs from the dictionary's der and is therefore stored as the
    // word's own article. The earlier "none" is cleared, since the two would contradict each
    // other.
    again->setArticleIndex(2);
    ASSERT_TRUE(again->save());
    EXPECT_EQ(rig.stored("Tisch")->article, Article::die);
    EXPECT_EQ(rig.stored("Tisch")->noArticle, std::nullopt);
    EXPECT_EQ(rig.stored("Tisch")->id, tisch.id);
}

TEST(OwnWordModel, TranslationsTheSheetFilledAreMarkedTypedFromTheFirstChange)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    auto sheet = openSheet(rig);
    sheet->setText("Apfel");
    EXPECT_EQ(sheet->translation(), "elma");
    EXPECT_EQ(sheet->form().translationSource, std::nullopt);
    // The mark follows from the act of editing, not from a comparison of texts: "elma" to "elm"
    // sets it, and going back to "elma" does not lift it. The comparison with the dictionary waits
    // until save().
    sheet->setTranslation("elm");
    EXPECT_EQ(sheet->form().translationSource, "manual");
    sheet->setTranslation("elma");
    EXPECT_EQ(sheet->form().translationSource, "manual") << "typing the fill back keeps the mark";
}

TEST(OwnWordModel, SuggestionsComeFromTheTranslatorForTheCurrentLanguagePair)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    auto sheet = openSheet(rig);
    // Whether the pair is supported is still unknown, because the answer to the check has not
    // arrived.
    EXPECT_FALSE(sheet->canSuggest());
    rig.settle();
    ASSERT_EQ(rig.translator->checks, (QList<QStringList>{{"de", "tr"}}));
    EXPECT_FALSE(sheet->canSuggest()) << "no word yet";
    // A suggestion needs both a supported pair and a text; the blanks around the word are cut
    // before it is sent.
    sheet->setText(" Spaten ");
    EXPECT_TRUE(sheet->canSuggest());

    // A suggestion replaces what the learner typed and is stored as the service's.
    sheet->setTranslation("spade?");
    sheet->suggest();
    EXPECT_EQ(sheet->translation(), "spade?") << "the answer takes time";
    rig.settle();
    EXPECT_EQ(rig.translator->requests.back(), (QStringList{"Spaten", "de", "tr"}));
    EXPECT_EQ(sheet->translation(), "tr:Spaten");
    // Suggested translations carry a fixed mark of their own, which tells them apart from "manual"
    // ones.
    EXPECT_EQ(sheet->form().translationSource, "apple");

    // A failure shows until the next request clears it.
    rig.translator->fails = true;
    sheet->suggest();
    rig.settle();
    EXPECT_TRUE(sheet->translateFailed());
    // A failed request leaves the earlier translation in place.
    EXPECT_EQ(sheet->translation(), "tr:Spaten");
    rig.translator->fails = false;
    sheet->suggest();
    // Read before settle(): the failure is cleared when the new request starts, not when its
    // answer comes.
    EXPECT_FALSE(sheet->translateFailed());

    // The native language changes while an answer is on its way: the old pair's answer is
    // dropped and the next request asks for the new pair.
    ASSERT_TRUE(rig.chooseNative("en"));
    // The request made before the language change is still open here, so this step brings in its
    // outdated answer as well as the check for the new pair.
    rig.settle();
    EXPECT_EQ(sheet->translation(), "tr:Spaten");
    EXPECT_EQ(rig.translator->checks.back(), (QStringList{"de", "en"}));
    sheet->suggest();
    rig.settle();
    EXPECT_EQ(rig.translator->requests.back(), (QStringList{"Spaten", "de", "en"}));
    EXPECT_EQ(sheet->translation(), "en:Spaten");

    ASSERT_TRUE(sheet->save());
    EXPECT_EQ(rig.stored("Spaten")->translation, "en:Spaten");
    EXPECT_EQ(rig.stored("Spaten")->translationSource, "apple");
}

TEST(OwnWordModel, NoSuggestionWhereThePairIsUnsupported)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    // Set before the sheet opens, because opening is what starts the check for the pair.
    rig.translator->status = Translator::Availability::unsupported;
    auto faked = openSheet(rig);
    faked->setText("Tisch");
    rig.settle();
    // A text is present and the answer has arrived, so the unsupported pair is what keeps the
    // suggestion away.
    EXPECT_FALSE(faked->canSuggest());
}

TEST(OwnWordModel, PlaceholdersAndDirectionFollowTheNativeLanguage)
{
    // The empty code stands for no native language chosen; placeholder and translator pair then
    // fall back to English.
    const struct {
        QString code;
        QString placeholder;
        bool rightToLeft;
    } cases[] = {
        {"tr", "Translation (Türkçe)", false},
        {"fa", "Translation (فارسی)", true},
        {"", "Translation (English)", false},
    };
    for (const auto &c : cases) {
        WordSheetRig rig(c.code);
        auto sheet = openSheet(rig);
        EXPECT_EQ(sheet->translationPlaceholder(), c.placeholder);
        EXPECT_EQ(sheet->translationRightToLeft(), c.rightToLeft);
        EXPECT_EQ(sheet->textPlaceholder(), "German word");
        EXPECT_EQ(sheet->examplePlaceholder(), "Simple German sentence");
        sheet->setText("Tisch");
        // The fall back to English does not extend to filling: without a native language, the
        // known word Tisch leaves the translation empty.
        EXPECT_EQ(sheet->translation(), c.code == "fa" ? "میز" : c.code == "tr" ? "masa" : "");
        rig.settle();
        if (!c.code.isEmpty())
            EXPECT_EQ(rig.translator->checks.front(), (QStringList{"de", c.code}));
        else
            EXPECT_EQ(rig.translator->checks.front(), (QStringList{"de", "en"})) << "no native language asks for English";
    }
}
