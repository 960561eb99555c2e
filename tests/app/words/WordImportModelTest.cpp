/*
 * Follows a word import from the request to the stored words. A request with its notes, level and
 * count becomes a prompt, which leaves through the clipboard or a chat's address; the answer comes
 * back through paste() or setPasted() and is parsed into items that toggle() takes in or leaves
 * out. save() then merges the kept items into the word list and may build a road from them. Every
 * test has its own rig, whose settings are shared by the models opened on it, so a choice made in
 * one import shows in the next. paste() starts the selection afresh, while setPasted() counts as
 * an edit and keeps it.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrlQuery>

#include "app/foundation/content/SystemSpellingWords.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/LearnLanguage.h"
#include "app/foundation/stores/FreshId.h"
#include "app/words/WordImportPrompt.h"
#include "app/words/WordImportReview.h"
#include "tests/app/words/WordSheetRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// The model works on the rig's settings and on what importSetup() hands it. Callers declare the
// rig first, so that the model is destroyed before it.
std::unique_ptr<WordImportModel> openImport(WordSheetRig &rig)
{
    auto model = std::make_unique<WordImportModel>();
    model->open(rig.env.settings(), rig.importSetup());
    return model;
}

// Lists only the kept words, in the order of the answer, so a comparison checks selection and
// order together.
QStringList words(const WordImportModel &model)
{
    QStringList out;
    for (const WordImport::Item &item : model.keptItems())
        out << QString::fromStdString(item.word);
    return out;
}

// Joining the names makes a wrong count visible: two highlighted rows give "a,b" and none gives an
// empty string, so neither can pass for a single chat.
QString highlightedChats(WordImportModel &model)
{
    QStringList out;
    for (const QVariantMap &row : model.chats()->rows())
        if (row.value("highlighted").toBool())
            out << row.value("raw").toString();
    return out.join(',');
}

// `n` distinct answer lines.
QString manyLines(int n)
{
    // Numbering starts at 0, so 201 lines run from Wort0 to Wort200. The number keeps the words
    // distinct, and the empty third cell is the plural.
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << QStringLiteral("die | Wort%1 | | word %1").arg(i);
    return lines.join('\n');
}

} // namespace

TEST(WordImportModel, ThePromptAsksInTheNativeLanguageWithADictionarySample)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    auto import = openImport(rig);
    // The sample has the six cells an answer row may carry: article, word, plural, translation,
    // example and the example's translation. The last two languages meet here because the rig's
    // native language is Turkish.
    EXPECT_EQ(WordImportPrompt::exampleLine(*rig.vocabulary), "der | Tisch | Tische | masa | Der Tisch ist groß. | Masa büyük.");
    EXPECT_EQ(import->languageFooter(), "Translations come in Türkçe; you can change the language in the settings.");

    import->setRequest(" Garten \n");
    import->setNotes("nur Nomen");
    import->setLevel("B1");
    // The count of 20 applies although setCount was not called. The request goes in with its
    // spaces and line break, and the prompt names the language in German ("Türkisch") where the
    // footer uses the language's own name ("Türkçe").
    EXPECT_EQ(import->prompt(), QString::fromStdString(WordImport::prompt("Türkisch", " Garten \n", 20, "B1", "nur Nomen",
                                                                          "der | Tisch | Tische | masa | Der Tisch ist groß. | Masa büyük.")));
    // Own words: no count, whatever is stored; the count picker does not apply.
    import->setCount(30);
    import->setSource(WordImportModel::Source::Own);
    EXPECT_EQ(import->requestPlaceholder(), "Your words, e.g. Spaten, Gießkanne, Erde");
    // The count passed is 0 although 30 has just been set; request, level and notes carry over
    // from the other source.
    EXPECT_EQ(import->prompt(), QString::fromStdString(WordImport::prompt("Türkisch", " Garten \n", 0, "B1", "nur Nomen",
                                                                          WordImportPrompt::exampleLine(*rig.vocabulary).toStdString())));
    // The choices that outlive the sheet.
    EXPECT_EQ(rig.env.settings().value("importLevel").toString(), "B1");
    // The picked count is stored even while the current source makes no use of it.
    EXPECT_EQ(rig.env.settings().value("importCount").toInt(), 30);

    // With no native language: English, and the built-in sample line.
    ASSERT_TRUE(rig.chooseNative(""));
    EXPECT_EQ(WordImportPrompt::translationLanguage(*rig.vocabulary), "Englisch");
    EXPECT_EQ(WordImportPrompt::exampleLine(*rig.vocabulary), WordImportPrompt::kFallbackExample);
    // The open model takes up the new native language without being opened again.
    EXPECT_EQ(import->languageFooter(), "Translations come in English; you can change the language in the settings.");
}

TEST(WordImportModel, ABlankRequestIsNeverCopiedOrSent)
{
    WordSheetRig rig;
    auto import = openImport(rig);
    import->setRequest(" \n\t ");
    // Spaces, tabs and line breaks alone do not make a request. Both ways out check this before
    // they act, so neither the clipboard nor the opener is touched.
    EXPECT_FALSE(import->hasRequest());
    import->copyPrompt();
    import->openChat("chatgpt");
    EXPECT_TRUE(rig.clipboard->copied.isEmpty());
    EXPECT_TRUE(rig.opener->opened.isEmpty());
    EXPECT_FALSE(import->copied());
}

TEST(WordImportModel, CopyingMarksTheButtonUntilTheRequestOrNotesChange)
{
    WordSheetRig rig;
    auto import = openImport(rig);
    import->setRequest("Garten");
    EXPECT_EQ(import->copyLabel(), "Only copy (other chat)");
    import->copyPrompt();
    // Comparing with a list of one entry also proves that the prompt was copied exactly once.
    EXPECT_EQ(rig.clipboard->copied, QStringList{import->prompt()});
    EXPECT_TRUE(import->copied());
    EXPECT_EQ(import->copyLabel(), "Copied – paste it into any AI chat");
    EXPECT_EQ(import->copySymbol(), "checkmark");

    // These three leave the mark alone, so it depends on the request and the notes only. They run
    // one after another on the same model, and the mark has to survive all of them together.
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"level", [&] { import->setLevel("A1"); }},
        {"count", [&] { import->setCount(10); }},
        {"source", [&] { import->setSource(WordImportModel::Source::Own); }},
    };
    for (const auto &[name, change] : changes) {
        change();
        EXPECT_TRUE(import->copied()) << name;
    }
    import->setRequest("Garten und Balkon");
    EXPECT_FALSE(import->copied());
    import->copyPrompt();
    import->setNotes("Alltag");
    // The second copy set the mark again, so it is the notes that clear it here and not the
    // request changed before.
    EXPECT_FALSE(import->copied());
}

TEST(WordImportModel, OpeningAChatCopiesRemembersAndOpensItsAddress)
{
    WordSheetRig rig;
    auto import = openImport(rig);
    EXPECT_EQ(highlightedChats(*import), "chatgpt") << "the default";
    import->setRequest("Küche\nund Bad | alles");

    import->openChat("claude");
    EXPECT_EQ(rig.clipboard->copied, QStringList{import->prompt()});
    EXPECT_TRUE(import->copied());
    EXPECT_EQ(highlightedChats(*import), "claude");
    ASSERT_EQ(rig.opener->opened.size(), 1);
    // The request holds an umlaut, a line break, a space and a bar so that the encoding of the
    // address is put to the test: decoded in full, the query must give back the prompt character
    // by character.
    EXPECT_EQ(QUrlQuery(rig.opener->opened[0]).queryItemValue("q", QUrl::FullyDecoded), import->prompt());

    import->openChat("gemini");
    EXPECT_EQ(rig.clipboard->copied.size(), 2) << "the prompt reaches Gemini only through the clipboard";
    // This address carries no query, which is why the prompt has to be on the clipboard before it
    // opens.
    EXPECT_EQ(rig.opener->opened.last(), QUrl("https://gemini.google.com/app"));
    EXPECT_EQ(highlightedChats(*import), "gemini");

    // The last chat is kept for the next import; an unknown value highlights none.
    EXPECT_EQ(highlightedChats(*openImport(rig)), "gemini");
    // The chat is stored as "chatgpt", and names are compared with their letter case, so "ChatGPT"
    // counts as unknown.
    rig.env.settings().setValue("importChat", "ChatGPT");
    EXPECT_EQ(highlightedChats(*openImport(rig)), "");
    import->openChat("ChatGPT");
    // The two addresses are those of claude and gemini; an unknown name opens nothing.
    EXPECT_EQ(rig.opener->opened.size(), 2);
}

TEST(WordImportModel, PastingReplacesTheAnswerAndBringsBackEveryWord)
{
    WordSheetRig rig;
    auto import = openImport(rig);
    // The clipboard may hold several items. They are joined with line breaks, so two items become
    // an answer of two lines.
    rig.clipboard->items = {"der | Tisch | Tische | masa", "Spaten | | kürek"};
    import->paste();
    EXPECT_EQ(import->pasted(), "der | Tisch | Tische | masa\nSpaten | | kürek");
    EXPECT_EQ(words(*import), (QStringList{"Tisch", "Spaten"}));

    import->toggle("TISCH");
    // toggle() finds a word in any letter case: "TISCH" leaves out "Tisch".
    EXPECT_EQ(words(*import), QStringList{"Spaten"});
    EXPECT_EQ(import->reviewHeader(), "1 of 2 words selected");
    // Editing the answer keeps a word left out: exclusions are words, not lines.
    import->setPasted("Spaten | | kürek\nder | Tisch | Tische | masa\ndas | Haus");
    EXPECT_EQ(words(*import), (QStringList{"Spaten", "Haus"}));
    // Row 1 is now "Tisch", which moved from first to second place. It is still listed, only not
    // kept.
    EXPECT_FALSE(import->items()->get(1).value("kept").toBool());

    // Pasting again, even the same answer, keeps every word.
    rig.clipboard->items = {import->pasted()};
    import->paste();
    EXPECT_EQ(words(*import), (QStringList{"Spaten", "Tisch", "Haus"}));

    import->toggle("spaten");
    import->toggle("tisch");
    import->toggle("haus");
    EXPECT_EQ(import->reviewHeader(), "0 of 3 words selected");
    EXPECT_FALSE(import->canSave());
    EXPECT_FALSE(import->save());

    // Text with no word in it.
    import->setPasted("```\n| --- | --- |\n```");
    // A code fence and the dashes under a table's heading are layout and give no items. The hint
    // that no words were found needs some text, though: a blank answer has none of either.
    EXPECT_EQ(import->totalCount(), 0);
    EXPECT_TRUE(import->noWordsFound());
    import->setPasted(" \n ");
    EXPECT_FALSE(import->noWordsFound());
}

TEST(WordImportModel, NotesCompareEachWordWithTheDictionary)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    const Vocabulary *dictionary = rig.vocabulary->vocabulary();
    // The notes are compared as a list, so their order counts: spelling, then article, then
    // translation. A known word gets the dictionary's article when the answer's differs or is
    // missing. The noun note needs a single unknown word with a capital and no article, so
    // "Spaten" and "Übung" get it, but "spaten" and "Guten Morgen" do not.
    const struct {
        const char *line;
        QStringList notes;
    } cases[] = {
        {"der | Tisch | Tische | masa", {}},
        {"die | Tisch | | masa", {"Our dictionary: der Tisch"}},
        {"tisch | | masa", {"Our dictionary: der Tisch"}},
        {"| essen | | yemek", {}},
        {"Spaten | | kürek", {"Not in our dictionary – check the spelling.", "Looks like a noun but has no article."}},
        {"Spaten", {"Not in our dictionary – check the spelling.", "Looks like a noun but has no article.", "No translation."}},
        {"Guten Morgen | | günaydın", {"Not in our dictionary – check the spelling."}},
        {"der | Spaten | | kürek", {"Not in our dictionary – check the spelling."}},
        {"Übung | | alıştırma", {"Not in our dictionary – check the spelling.", "Looks like a noun but has no article."}},
        {"spaten | | kürek", {"Not in our dictionary – check the spelling."}},
        {"das | Haus", {"No translation."}},
    };
    for (const auto &c : cases) {
        const auto items = WordImport::parse(c.line);
        // Fatal because front() below needs an item; one line must give exactly one word.
        ASSERT_EQ(items.size(), 1u) << c.line;
        // With no spelling list given, the dictionary alone decides which words are known.
        EXPECT_EQ(WordImportReview::notes(items.front(), dictionary, nullptr), c.notes) << c.line;
    }
    // Before the dictionary has loaded every word is unknown.
    EXPECT_EQ(WordImportReview::notes(WordImport::parse("das | Haus | | ev").front(), nullptr, nullptr),
              QStringList{"Not in our dictionary – check the spelling."});
}

// A chat's answer with its talk around the rows: the talk is no word, a bare line beside the
// rows is offered unselected until the learner takes it in, and saving stores only the rows.
TEST(WordImportModel, TheChatsTalkNeverBecomesASelectedWord)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    auto import = openImport(rig);
    rig.clipboard->items = {"Gerne! Hier sind 3 Wörter zum Thema Fahrrad:\n\n"
                            "**Fahrradteile**\n"
                            "die | Pumpe | Pumpen | pompa | Ich brauche eine Pumpe. | Bir pompaya ihtiyacım var.\n"
                            "die | Kette | Ketten | zincir\n"
                            "die | Bremse | Bremsen | fren\n\n"
                            "Viel Spaß beim Lernen!"};
    import->paste();
    // Three rows and the bare heading make four. The greeting and the closing wish are not even
    // offered, and the heading has lost its asterisks.
    EXPECT_EQ(import->totalCount(), 4);
    EXPECT_EQ(words(*import), (QStringList{"Pumpe", "Kette", "Bremse"}));
    EXPECT_EQ(import->reviewHeader(), "3 of 4 words selected");
    const QVariantMap title = import->items()->rows().front();
    EXPECT_EQ(title.value("word").toString(), "Fahrradteile");
    EXPECT_FALSE(title.value("kept").toBool());

    import->toggle("Fahrradteile"); // taken in
    // For a word that starts unselected, toggle() works the other way round and takes it in.
    EXPECT_EQ(import->keptCount(), 4);
    import->setPasted(import->pasted() + "\nder | Sattel | Sättel | sele"); // an edit keeps the choice
    // The choice belongs to the word, so the heading stays taken in after the edit, while the new
    // row starts selected like the other rows.
    EXPECT_EQ(words(*import), (QStringList{"Fahrradteile", "Pumpe", "Kette", "Bremse", "Sattel"}));
    import->toggle("fahrradteile"); // and out again
    import->toggle("Sattel");
    EXPECT_EQ(words(*import), (QStringList{"Pumpe", "Kette", "Bremse"}));
    import->toggle("Sattel");
    import->paste(); // a new paste starts afresh
    // The clipboard still holds the first answer. Pasting it drops the "Sattel" row that was added
    // by hand and puts the heading back to unselected.
    EXPECT_EQ(words(*import), (QStringList{"Pumpe", "Kette", "Bremse"}));

    ASSERT_TRUE(import->save());
    EXPECT_TRUE(rig.stored("Pumpe"));
    EXPECT_FALSE(rig.stored("Fahrradteile"));
    EXPECT_FALSE(rig.stored("Gerne"));
}

// Correct words beyond the lessons' dictionary are no spelling mistakes; misspelled ones still
// are. The word list lists words that may stand in lower case only so, as spelling lists do.
TEST(WordImportModel, CorrectWordsOutsideTheDictionaryNeedNoSpellingCheck)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    const Vocabulary *dictionary = rig.vocabulary->vocabulary();
    // "pumpe" in lower case also admits "Pumpe", but "Spaten" does not admit "spaten". "Guten
    // Morgen" is not an entry: it passes because each of its two words is one.
    const SpellingWords spelling = SpellingWords::fromText("Fahrrad\npumpe\nkette\nbremse\nSpaten\nGuten\nMorgen\n");
    // The list silences the spelling note and nothing else: "Bremse" is still told that its
    // article is missing, and "die Tisch" is still corrected from the dictionary.
    const struct {
        const char *line;
        QStringList notes;
    } cases[] = {
        {"die | Pumpe | Pumpen | pompa", {}},
        {"die | Kette | Ketten | zincir", {}},
        {"Bremse | | fren", {"Looks like a noun but has no article."}},
        {"Guten Morgen | | günaydın", {}},
        {"die | Pumpee | | pompa", {"Not in our dictionary – check the spelling."}},
        {"spaten | | kürek", {"Not in our dictionary – check the spelling."}},
        {"das | Fahrad | | bisiklet", {"Not in our dictionary – check the spelling."}},
        {"die | Tisch | | masa", {"Our dictionary: der Tisch"}},
    };
    for (const auto &c : cases) {
        const auto items = WordImport::parse(c.line);
        ASSERT_EQ(items.size(), 1u) << c.line;
        EXPECT_EQ(WordImportReview::notes(items.front(), dictionary, &spelling), c.notes) << c.line;
    }

    // The system's German list, as the sheet uses it.
    const auto system = SystemSpellingWords::german();
    // The list comes from the machine the test runs on. It has to be there, since the checks below
    // dereference it; a failure prints the path that was tried.
    ASSERT_TRUE(system) << SystemSpellingWords::kGermanPath;
    for (const char *word : {"Pumpe", "Kette", "Bremse", "Fahrrad", "Sattel", "Lenker", "bremsen", "Guten Morgen"})
        EXPECT_TRUE(system->knows(word)) << word;
    for (const char *word : {"Pumpee", "Fahrad", "tisch", "Brmse"})
        EXPECT_FALSE(system->knows(word)) << word;
}

// Until the learner picks a level for the import, the words come at the learner's own level.
TEST(WordImportModel, TheLevelStartsAtTheLearnersLevel)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    // A stored import level goes before the learner's, so it has to be gone for the rows below to
    // show the fallback.
    rig.env.settings().remove("importLevel");
    auto import = openImport(rig);
    // The learner's level is stored per learning language, with the language's suffix at the end
    // of the key.
    const QString learnerKey = QStringLiteral("learnerLevel") + LearnLanguage::current(rig.env.settings()).suffix();
    // Levels up to B1 are taken as they are, C1 comes down to B1, and a learner without a level
    // gets A1.
    const struct {
        const char *learner;
        const char *level;
    } cases[] = {{"A1", "A1"}, {"A2", "A2"}, {"B1", "B1"}, {"C1", "B1"}, {"", "A1"}};
    // The same model answers for all the rows, so level() must read the settings at each call and
    // not once at opening.
    for (const auto &c : cases) {
        if (*c.learner)
            rig.env.settings().setValue(learnerKey, QString::fromLatin1(c.learner));
        else
            rig.env.settings().remove(learnerKey);
        EXPECT_EQ(import->level(), c.level) << c.learner;
    }
    rig.env.settings().setValue(learnerKey, QStringLiteral("A1"));
    import->setLevel("A2");
    EXPECT_EQ(import->level(), "A2");
    EXPECT_NE(import->prompt().indexOf("Niveau A2."), -1);
}

TEST(WordImportModel, SavingMergesTheKeptWordsAndMakesARoadOfThreeOrMore)
{
    WordSheetRig rig;
    ASSERT_TRUE(rig.loaded);
    // Stored an hour before the import, so that the time kept for a merged word differs from the
    // time given to a new one.
    SavedWord spaten{.id = freshId(), .text = "Spaten", .addedAt = rig.env.time().now(), .source = std::string("own")};
    spaten.plural = "Spaten";
    spaten.translation = "kürek";
    spaten.translationSource = "manual";
    rig.wordList->upsert(spaten);
    rig.env.time().advance(std::chrono::hours(1));

    auto import = openImport(rig);
    QSignalSpy saved(import.get(), &WordImportModel::saved);
    import->setPasted("die | tisch | Tische | masa | Der Tisch ist groß. | Masa büyük.\n"
                      "der | SPATEN | | bel\n"
                      "die | Gießkanne | Gießkannen | sulama kabı\n"
                      "das | Beet");
    import->toggle("Beet");
    import->setRoadName(" \t ");
    ASSERT_TRUE(import->save());
    EXPECT_EQ(saved.count(), 1);

    // "Spaten" was there before and is merged, "Tisch" and "Gießkanne" are new, and "Beet" was
    // left out: three in all.
    ASSERT_EQ(rig.wordList->count(), 3);
    const SavedWord tisch = *rig.stored("Tisch");
    EXPECT_EQ(tisch.text, "Tisch") << "the dictionary's spelling";
    EXPECT_EQ(tisch.source, "import");
    // The answer said "die", against the dictionary. The import stores no article here, so the
    // dictionary's is not overridden.
    EXPECT_EQ(tisch.article, std::nullopt) << "the dictionary's article applies";
    EXPECT_EQ(tisch.plural, "Tische");
    EXPECT_EQ(tisch.exampleTranslation, "Masa büyük.");
    EXPECT_EQ(tisch.translationSource, "import");
    EXPECT_EQ(tisch.addedAt, rig.env.time().now());
    EXPECT_EQ(rig.stored("Gießkanne")->article, Article::die);
    const SavedWord merged = *rig.stored("Spaten");
    // A merge keeps what identifies the stored word: id, spelling, time and source. The answer
    // brings the new translation with its source and the article, and its empty plural cell
    // overwrites nothing.
    EXPECT_EQ(merged.id, spaten.id);
    EXPECT_EQ(merged.text, "Spaten");
    EXPECT_EQ(merged.addedAt, spaten.addedAt);
    EXPECT_EQ(merged.source, "own");
    EXPECT_EQ(merged.plural, "Spaten") << "a plural missing from the answer stays";
    EXPECT_EQ(merged.translation, "bel");
    EXPECT_EQ(merged.translationSource, "import");
    EXPECT_EQ(merged.article, Article::der);
    EXPECT_FALSE(rig.stored("Beet"));
    EXPECT_FALSE(rig.learning->wordState("tisch")) << "imported words wait for a lesson";

    ASSERT_EQ(rig.roads->roads().size(), 1u);
    const CustomRoad &road = rig.roads->roads().front();
    // The name was given as a space, a tab and a space. Nothing is left after trimming, so the
    // default name is used.
    EXPECT_EQ(road.name, "Imported words");
    // The road follows the answer's order. "Tisch" has the dictionary's spelling, but "SPATEN"
    // stays as the answer wrote it, although the word list keeps "Spaten".
    EXPECT_EQ(road.words, (std::vector<std::string>{"Tisch", "SPATEN", "Gießkanne"}));
    EXPECT_EQ(road.focusTopic, std::nullopt);
    EXPECT_EQ(road.created, rig.env.time().now());

    // Two words make no road; a road's name is trimmed of spaces and tabs only.
    const struct {
        const char *answer;
        bool makeRoad;
        const char *name;
        std::size_t roads;
    } roads[] = {
        {"Haus | | ev\nApfel | | elma", true, "", 1},
        {"Haus | | ev\nApfel | | elma\nStuhl | | sandalye", false, "", 1},
        {"Haus | | ev\nApfel | | elma\nStuhl | | sandalye", true, "\tGarten \n", 2},
    };
    // The rig already has one road, so a count of 1 means that none was added. The first row has
    // too few words and the second declines the road; only the third makes one. Saving succeeds in
    // each case, with or without a road.
    for (const auto &r : roads) {
        auto again = openImport(rig);
        again->setPasted(r.answer);
        again->setMakeRoad(r.makeRoad);
        again->setRoadName(r.name);
        ASSERT_TRUE(again->save());
        EXPECT_EQ(rig.roads->roads().size(), r.roads) << r.answer;
    }
    // A new road goes to the front. From "\tGarten \n" only the leading tab is removed: at the end
    // the trimming meets the line break first and stops, so the space before it stays too.
    EXPECT_EQ(rig.roads->roads().front().name, "Garten \n");
    EXPECT_EQ(rig.roads->roads().front().words, (std::vector<std::string>{"Haus", "Apfel", "Stuhl"}));
}

TEST(WordImportModel, AtMostTwoHundredWordsAreSavedAtOnce)
{
    WordSheetRig rig;
    auto import = openImport(rig);
    import->setPasted(manyLines(201));
    EXPECT_EQ(import->totalCount(), 201);
    EXPECT_TRUE(import->overLimit());
    EXPECT_FALSE(import->canSave());
    EXPECT_FALSE(import->save());
    // Above the limit nothing is stored, not even the first 200 words.
    EXPECT_EQ(rig.wordList->count(), 0);
    EXPECT_EQ(import->limitWarning(), "At most 200 words at once. Please import fewer words.");

    import->toggle("wort7");
    // The limit counts the kept words, not the listed ones: 201 less one is exactly 200, which is
    // still allowed.
    EXPECT_FALSE(import->overLimit());
    EXPECT_TRUE(import->canSave());
    ASSERT_TRUE(import->save());
    EXPECT_EQ(rig.wordList->count(), 200);
    EXPECT_FALSE(rig.stored("Wort7"));
}
