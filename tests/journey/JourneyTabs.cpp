// The journey's legs through the tabs past the Learn tab: Speak (a word, its syllable drill, a
// sound topic), Words (an own word, the AI import), Progress, the settings and the learning
// language.
#include "tests/journey/Journey.h"

#include <algorithm>
#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>

#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/practice/DrillViewModel.h"
#include "app/practice/PracticeResultStage.h"
#include "app/practice/PracticeViewModel.h"
#include "app/practice/SoundTopicModel.h"
#include "app/shell/AppServices.h"
#include "app/speech/HyphenationDictionary.h"
#include "app/words/OwnWordModel.h"
#include "app/words/progress/ProgressTabModel.h"
#include "app/words/WordImportModel.h"
#include "app/words/WordsViewModel.h"
#include "core/lexicon/Lexicon.h"
#include "core/sounds/SpeakProfile.h"

namespace quendal::testing {
namespace {

// The kept words of the import's review, in order.
QStringList keptWords(WordImportModel &import)
{
    // The order is kept because the caller compares the whole list at once; rows that are not kept
    // are left out.
    QStringList words;
    for (const QVariantMap &row : import.items()->rows())
        if (row.value(QStringLiteral("kept")).toBool())
            words << row.value(QStringLiteral("word")).toString();
    return words;
}

} // namespace

// The area names both the button that is tapped and the page that must appear. The Speak tab's
// area is "practice". A page that does not appear is a fatal failure, so callers that go on to use
// the tab wrap the call or ask HasFatalFailure().
void Journey::openTab(const QString &area)
{
    tap(QStringLiteral("tab.%1.button").arg(area));
    ASSERT_NE(shown(QStringLiteral("tab.") + area), nullptr) << text(area);
    seen << QStringLiteral("the %1 tab").arg(area);
}

void Journey::type(const QString &field, const QString &words)
{
    tap(field);
    QQuickItem *input = shown(field);
    ASSERT_NE(input, nullptr) << text(field);
    // Key events go to the item that has the focus, so typing before the field has it would lose
    // the first letters or put them elsewhere.
    ASSERT_TRUE(waitUntil([&] { return input->hasActiveFocus(); }, 2000)) << text(field) << " took no focus";
    // Each character travels as the event's text with no key code of its own, so capitals and
    // umlauts arrive as written whatever the keyboard layout.
    for (const QChar c : words)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Holds the button down for as long as the take lasts. The take starts only once `recording` is
// true, since sound sent earlier would be missing at its beginning.
void Journey::holdAndSay(const QString &button, const std::function<bool()> &recording, const std::vector<float> &take)
{
    QQuickItem *held = shown(button);
    ASSERT_NE(held, nullptr) << button.toStdString();
    // The press and the release share this point, the button's middle in window coordinates, so
    // the finger does not wander off the button if the screen's layout changes while it records.
    const QPoint at = held->mapToScene(QPointF(held->width() / 2, held->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    ASSERT_TRUE(waitUntil(recording, 10000)) << "the screen never recorded";
    snap(QStringLiteral("recording-starts"));
    sayIntoMicrophone(take);
    // Letting go earlier would end the recording in the middle of the take.
    ASSERT_TRUE(waitUntil([&] { return microphoneHeardAll(); }, 30000)) << "the take was not heard";
    snap(QStringLiteral("recording"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
}

// Says the words into a practice screen and returns what its result stage shows once it has
// settled. Nothing is returned when the screen never listened; otherwise a missing result is
// recorded as a failure and the content reached so far is returned, so callers compare the value
// with the content they expect.
PracticeResultStage::Content Journey::practise(PracticeViewModel &practice, const QString &words, Take take)
{
    PracticeResultStage *result = practice.result();
    // Rendered before the screen listens: its listening time runs on while espeak-ng works.
    const std::vector<float> said = takeOf(words, take);
    // A screen that does not listen by itself: the learner taps the microphone.
    if (!waitUntil([&] { return practice.recording(); }, 3000) && practice.canRecord())
        practice.micPressed();
    EXPECT_TRUE(waitUntil([&] { return practice.recording(); }, 15000))
        << "the practice never listened for " << text(words) << "; " << text(practice.micPrompt());
    // Without this the take would be fed to a screen that is not listening, and the wait for a
    // result would use up its 30 seconds for nothing.
    if (!practice.recording())
        return PracticeResultStage::Content::Nothing;
    sayIntoMicrophone(said);
    // The screen stops listening once the learner is silent, before the take's trailing silence
    // has all been heard.
    const auto settled = [&] {
        const auto content = result->content();
        // Two things must hold together: the microphone is off, and the content is past its
        // interim state. Assessing is not yet a result, and a content shown while the screen still
        // records may be the previous try's.
        return !practice.recording() && content != PracticeResultStage::Content::Nothing
               && content != PracticeResultStage::Content::Assessing;
    };
    EXPECT_TRUE(waitUntil(settled, 30000)) << "no result for " << text(words) << ": " << keyOf(result->content());
    // Ends this take before the caller starts another one, so the rest of it is not heard as the
    // beginning of the next.
    fallSilent();
    seen << QStringLiteral("practice %1: %2 %3")
                .arg(words, QString::fromStdString(keyOf(result->content())), result->errorText());
    return result->content();
}

// ---- Speak

PracticeViewModel *Journey::speakTabPractice(QQuickItem *&tab)
{
    // Fills `tab` even when the practice behind it is missing, as backToTheSpeakTabsFirstPage()
    // needs the tab itself for its stack. The Speak tab must be in front already; nothing is
    // tapped here.
    tab = shown(QStringLiteral("tab.speak"));
    EXPECT_NE(tab, nullptr) << "the Speak tab is not shown";
    // Two steps lead to the model: the tab's property holds the practice screen, an item, and the
    // screen's own property holds the view model. A gap at either step gives null.
    const auto *screen = tab ? tab->property("practice").value<QQuickItem *>() : nullptr;
    return screen ? screen->property("model").value<PracticeViewModel *>() : nullptr;
}

// Opens the Speak tab, scrolls to a card on its first page and returns the page the card opens, or
// null. The stack should be at its first page, where the cards are; the legs that use this
// therefore end with backToTheSpeakTabsFirstPage().
QQuickItem *Journey::openFromTheSpeakTab(const QString &card, const QString &page)
{
    openTab(QStringLiteral("practice"));
    QQuickItem *tab = nullptr;
    // The function returns a pointer, so ASSERT_NO_FATAL_FAILURE cannot be used in it.
    // HasFatalFailure() asks the running test instead, and is true for any fatal failure recorded
    // in it so far.
    if (HasFatalFailure() || !speakTabPractice(tab))
        return nullptr;
    scrollTo(card);
    tap(card);
    QQuickItem *shownPage = shown(page);
    EXPECT_NE(shownPage, nullptr) << text(card) << " did not open " << text(page);
    return shownPage;
}

// Says one word twice, first with a sound replaced and then right, with the syllable drill in
// between when one is offered. Whether the model flags the right takes is counted, not asserted:
// the four members touched here collect the tries and the words judged otherwise than spoken, over
// all legs that practise.
void Journey::speakAWordAndDrillIt()
{
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("practice")));
    QQuickItem *tab = nullptr;
    QPointer practice = speakTabPractice(tab);
    ASSERT_TRUE(practice);
    EXPECT_TRUE(practice->choosing());
    snap("speak-tab");

    ASSERT_TRUE(waitUntil([] { return HyphenationDictionary::shared().state() == HyphenationDictionary::State::loaded; }))
        << "the hyphenation patterns did not load";
    // The learner types a word and goes on.
    const QString word = QStringLiteral("Danke");
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("practice.field"), word));
    EXPECT_EQ(practice->text(), word);
    tap(QStringLiteral("practice.continue"));
    ASSERT_TRUE(waitUntil([&] { return practice && !practice->choosing(); }));
    ASSERT_NE(shown(QStringLiteral("practice.word")), nullptr);

    // Said with one sound off: the panel shows the sounds and offers the syllable's drill.
    EXPECT_EQ(practise(*practice, word, Take::oneSoundReplaced), PracticeResultStage::Content::Panel);
    ASSERT_NE(shown(QStringLiteral("result.panel")), nullptr);
    EXPECT_NE(shown(QStringLiteral("result.soundRow")), nullptr);
    ++replacedTakes;
    // An empty drill title means that no sound was flagged. The replaced sound then went
    // unnoticed, which goes into the tally and does not fail the leg.
    if (practice->result()->drillTitle().isEmpty())
        replacedTakesMissed << word;
    snap("speak-word-flagged");

    // Without an offer there is no button to tap, so the drill is passed over and the leg goes on
    // to the right take.
    if (!practice->result()->drillTitle().isEmpty()) {
        // Named by its letters as written.
        EXPECT_EQ(practice->result()->drillTitle(), "Practise this syllable: Dan");
        seen << QStringLiteral("drill offered: ") + practice->result()->drillTitle();
        tap(QStringLiteral("result.drill"));
        QQuickItem *sheet = shown(QStringLiteral("drill"));
        ASSERT_NE(sheet, nullptr);
        QPointer drill = sheet->property("model").value<DrillViewModel *>();
        ASSERT_TRUE(drill);
        ASSERT_TRUE(waitUntil([&] { return drill && drill->opened(); }));
        EXPECT_EQ(drill->word(), word);
        EXPECT_FALSE(drill->syllable().isEmpty());
        snap("drill");
        // The word said right around the syllable: the try's sounds are shown.
        const std::vector<float> said = takeOf(word);
        ASSERT_TRUE(waitUntil([&] { return drill && drill->listening(); }, 15000)) << text(drill->stateText());
        // The whole word is said, although the drill is about one syllable of it.
        sayIntoMicrophone(said);
        ASSERT_TRUE(waitUntil([&] { return drill && drill->hasResult(); }, 30000)) << text(drill->stateText());
        fallSilent();
        seen << QStringLiteral("drill %1: %2").arg(drill->syllable(), drill->stateText());
        EXPECT_FALSE(drill->stateText().isEmpty());
        snap("drill-result");
        tap(QStringLiteral("drill.wholeWord"));
        // Waits until the sheet has left the item tree and not merely until it is hidden, since
        // findVisualItem() also finds items that are not visible. The next take is meant for the
        // practice screen underneath.
        ASSERT_TRUE(waitUntil([&] { return !findVisualItem(window->contentItem(), QStringLiteral("drill")); }));
    }

    // Said right.
    EXPECT_EQ(practise(*practice, word, Take::right), PracticeResultStage::Content::Panel);
    ++rightTakes;
    // The opposite of the check above: a drill offered for a word said right is a false alarm, and
    // is tallied as one.
    if (!practice->result()->drillTitle().isEmpty())
        rightTakesFlagged << word;
    snap("speak-word-right");
}

// Goes from the Speak tab's first page through the list of sounds to one topic and practises a
// word of it. The tab has to be open when this is called. The topic is whichever comes first, so
// the leg works for every learning language that has a list.
void Journey::visitASoundTopic()
{
    QQuickItem *tab = nullptr;
    QPointer practice = speakTabPractice(tab);
    ASSERT_TRUE(practice);
    // An earlier leg may have left the tab on a practised word; the way to the sounds is on the
    // page where a word is chosen.
    if (!practice->choosing())
        practice->newWord();
    QQuickItem *sounds = shown(QStringLiteral("practice.sounds"));
    ASSERT_NE(sounds, nullptr);
    tap(QStringLiteral("practice.sounds"));
    QQuickItem *list = shown(QStringLiteral("sounds"));
    ASSERT_NE(list, nullptr);
    snap("sound-topics");
    // The first topic of the list.
    QQuickItem *first = nullptr;
    // The list may still be filling when it appears, so the search starts again from the top on
    // each round until one topic is there.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *scroll = findVisualItem(list, QStringLiteral("sounds.list"));
        if (!scroll)
            return false;
        // A std::function and not a plain lambda, because it calls itself. It goes depth first and
        // stops at the first visible item whose name has the topic prefix.
        std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName().startsWith(QLatin1String("sounds.topic.")) && item->isVisible())
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = find(child))
                    return found;
            return nullptr;
        };
        first = find(scroll);
        return first != nullptr;
    }));
    // Copied while the item is known to exist: the name is needed for the tap and the messages,
    // and the row itself is not touched again.
    const QString topicName = first->objectName();
    seen << QStringLiteral("sound topic ") + topicName;
    // A topic of the learning language's own profile.
    const std::string language = app->services()->language().rawValue().toStdString();
    // Cutting off the prefix leaves the topic's own id: "sounds.topic.x" becomes "x". The lookup
    // takes the language too, so a topic left over from another language's list fails here.
    EXPECT_TRUE(SpeakProfile::topic(topicName.mid(QStringLiteral("sounds.topic.").size()).toStdString(), language))
        << text(topicName) << " is not a topic of " << language;
    tap(topicName);
    QQuickItem *view = shown(QStringLiteral("soundTopic"));
    ASSERT_NE(view, nullptr);
    auto *topic = view->property("model").value<SoundTopicModel *>();
    ASSERT_NE(topic, nullptr);
    ASSERT_TRUE(topic->found());
    QQuickItem *explanation = shown(QStringLiteral("soundTopic.explanation"));
    ASSERT_NE(explanation, nullptr);
    EXPECT_FALSE(topic->explanation().isEmpty());
    seen << QStringLiteral("topic %1: %2").arg(topic->title(), topic->explanation().left(80));
    snap("sound-topic");

    // The first pair's first word, practised.
    ASSERT_FALSE(topic->words().isEmpty());
    tap(QStringLiteral("soundTopic.pair.0.practise"));
    QQuickItem *series = shown(QStringLiteral("topicPractice"));
    ASSERT_NE(series, nullptr);
    QQuickItem *screen = nullptr;
    // The assignment inside the condition is intended: the series gets its practice screen some
    // time after it opens, and the wait ends with `screen` set to it.
    ASSERT_TRUE(waitUntil([&] { return (screen = series->property("practice").value<QQuickItem *>()) != nullptr; }));
    QPointer practice2 = screen->property("model").value<PracticeViewModel *>();
    ASSERT_TRUE(practice2);
    // Taken from the screen and not from the topic's word list, so that what is said is what the
    // screen asks for.
    const QString said = screen->property("text").toString();
    EXPECT_EQ(practise(*practice2, said, Take::right), PracticeResultStage::Content::Panel);
    ++rightTakes;
    if (!practice2->result()->drillTitle().isEmpty())
        rightTakesFlagged << said;
    snap("sound-topic-word");

    ASSERT_NO_FATAL_FAILURE(backToTheSpeakTabsFirstPage());
}

// Leaves the tab as the next leg expects it, however deep the stack is: with a depth of 2, Back is
// tapped twice.
void Journey::backToTheSpeakTabsFirstPage()
{
    QQuickItem *tab = nullptr;
    ASSERT_TRUE(speakTabPractice(tab));
    QQuickItem *stack = tab->property("stack").value<QQuickItem *>();
    ASSERT_NE(stack, nullptr);
    // A page at a time.
    while (stack->property("depth").toInt() > 0) {
        // The depth before the tap is what the wait compares with. If Back does nothing, the wait
        // fails and the assertion leaves the loop, which would otherwise never end.
        const int depth = stack->property("depth").toInt();
        tap(QStringLiteral("speak.stack.back"));
        ASSERT_TRUE(waitUntil([&] { return stack->property("depth").toInt() < depth; })) << "Back stayed";
    }
    // The word field belongs to the first page, so its presence confirms what the empty stack
    // says.
    EXPECT_NE(shown(QStringLiteral("practice.field")), nullptr);
}

// ---- Words

void Journey::addAnOwnWord(const QString &word, const QString &meaning, const QString &typedFirst)
{
    // The leg has two forms. With `typedFirst`, a noun the dictionary knows is typed and deleted
    // before the real word, to see that the fields it filled are emptied again; without it, the
    // word is typed straight away.
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("words")));
    auto *words = modelOf<WordsViewModel>(QStringLiteral("tab.words"));
    ASSERT_NE(words, nullptr);
    // The number before the addition. The check after saving is for one more than this, so words
    // from earlier legs do not matter.
    const int own = words->ownCount();
    // An empty list points to where words come from, by the name the tab bar shows.
    if (const QQuickItem *empty = findShownItem(window->contentItem(), QStringLiteral("words.empty.detail"))) {
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("on the (\\w+) tab")).match(empty->property("text").toString());
        // A hint worded in another way is no failure; only a tab that is named has to exist. From
        // "on the Learn tab" the match takes "Learn".
        if (named.hasMatch()) {
            // The titles are read from the buttons themselves, so the hint is held against what
            // the tab bar really shows.
            QStringList titles;
            for (const char *area : {"way", "play", "practice", "words", "progress"})
                if (const QQuickItem *button = shown(QStringLiteral("tab.%1.button").arg(QLatin1String(area))))
                    titles << button->property("title").toString();
            EXPECT_TRUE(titles.contains(named.captured(1))) << text(named.captured(0)) << " is not a tab of "
                                                            << text(titles.join(QLatin1Char(' ')));
        }
    }
    snap("words-tab");
    tap(QStringLiteral("words.addWord"));
    QQuickItem *sheet = shown(QStringLiteral("addword"));
    ASSERT_NE(sheet, nullptr);
    auto *form = sheet->property("form").value<OwnWordModel *>();
    ASSERT_NE(form, nullptr);
    if (!typedFirst.isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("addword.text.input"), typedFirst));
        ASSERT_TRUE(form->knownWord()) << text(typedFirst);
        // Index 0 means that no article is chosen, as the check after deleting shows, so any other
        // value proves that the dictionary filled it in. The word given must therefore be a noun
        // with a plural and an example in the dictionary.
        EXPECT_NE(form->articleIndex(), 0);
        EXPECT_FALSE(form->plural().isEmpty());
        EXPECT_FALSE(form->example().isEmpty());
        const QQuickItem *pluralNote = shown(QStringLiteral("addword.plural.note"));
        ASSERT_NE(pluralNote, nullptr) << "a filled plural is not marked as the dictionary's";
        EXPECT_EQ(pluralNote->property("text").toString(), "from the dictionary");
        EXPECT_NE(shown(QStringLiteral("addword.article.note")), nullptr);
        snap("own-word-filled");
        // One Backspace for each character typed, from the end where typing left the cursor.
        // Deleting by keys, as a learner would, lets the form react to every shorter text on the
        // way and not just to an empty one.
        for (qsizetype i = 0; i < typedFirst.size(); ++i)
            QTest::keyClick(window, Qt::Key_Backspace);
        ASSERT_TRUE(form->text().isEmpty()) << text(form->text());
    }
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("addword.text.input"), word));
    EXPECT_EQ(form->text(), word);
    if (!typedFirst.isEmpty()) {
        // Nothing of the deleted word stays.
        EXPECT_EQ(form->articleIndex(), 0);
        EXPECT_EQ(form->plural(), "");
        EXPECT_EQ(form->example(), "");
        EXPECT_EQ(form->exampleTranslation(), "");
        // findShownItem() looks once, while shown() waits for an item to appear and would spend
        // its whole time limit on a note that is rightly gone.
        EXPECT_EQ(findShownItem(window->contentItem(), QStringLiteral("addword.plural.note")), nullptr);
        EXPECT_EQ(findShownItem(window->contentItem(), QStringLiteral("addword.article.note")), nullptr);
    }
    // A word the dictionary knows comes with its meaning; else the learner types one.
    if (form->translation().isEmpty()) {
        ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("addword.translation.input"), meaning));
    }
    // This holds for a meaning filled in by the dictionary too, so for a known word the caller
    // must pass exactly the dictionary's translation.
    EXPECT_EQ(form->translation(), meaning);
    snap("own-word");
    EXPECT_TRUE(form->canSave());
    tap(QStringLiteral("addword.save"));
    // The sheet lies over the tab; until it is out of the tree, later taps could land on it.
    ASSERT_TRUE(waitUntil([&] { return !findVisualItem(window->contentItem(), QStringLiteral("addword")); }))
        << "the sheet stayed";
    // The list is updated after the save, not necessarily in the same moment, so the count is
    // waited for before the rows are searched.
    ASSERT_TRUE(waitUntil([&] { return words->ownCount() == own + 1; })) << words->ownCount();
    const auto listed = [&] {
        return std::any_of(words->words()->rows().begin(), words->words()->rows().end(),
                           [&](const QVariantMap &row) {
                               // Case is ignored, so a word that the form stores with another
                               // capital still counts as listed.
                               return row.value(QStringLiteral("word")).toString().compare(word, Qt::CaseInsensitive) == 0;
                           });
    };
    EXPECT_TRUE(listed()) << text(word) << " is not listed";
    snap("own-word-listed");
    seen << QStringLiteral("own word %1 (%2)").arg(word, meaning);
}

// Pastes a chat's answer into the import and saves the words it finds. It needs the Words tab open
// already, as addAnOwnWord() leaves it, since it looks up the tab's model without tapping the tab.
void Journey::importWordsFromAChat()
{
    auto *words = modelOf<WordsViewModel>(QStringLiteral("tab.words"));
    ASSERT_NE(words, nullptr);
    const int own = words->ownCount();
    tap(QStringLiteral("words.import"));
    QQuickItem *sheet = shown(QStringLiteral("import"));
    ASSERT_NE(sheet, nullptr);
    QPointer import = sheet->property("form").value<WordImportModel *>();
    ASSERT_TRUE(import);
    // An A1 learner is asked for A1 words.
    EXPECT_EQ(import->level(), "A1");
    ASSERT_NO_FATAL_FAILURE(type(QStringLiteral("import.request.input"), QStringLiteral("Fahrrad")));
    EXPECT_TRUE(import->hasRequest());
    snap("import-request");

    // The chat's answer, with its talk around the rows, pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("Gerne! Hier sind 3 Wörter zum Thema Fahrrad:\n\n"
                                                         "**Fahrradteile**\n"
                                                         "die | Pumpe | Pumpen | pump | Ich brauche eine Pumpe. | I need a pump.\n"
                                                         "die | Kette | Ketten | chain\n"
                                                         "die | Bremse | Bremsen | brake\n\n"
                                                         "Viel Spaß beim Lernen!"));
    scrollTo(QStringLiteral("import.paste"));
    tap(QStringLiteral("import.paste"));
    ASSERT_TRUE(waitUntil([&] { return import && import->totalCount() > 0; })) << "nothing was pasted";
    // The pasted rows differ on purpose: one has six fields with an example, two stop after the
    // translation. All three must be kept, in the order of the answer, and the greeting, the
    // heading and the closing line must not become words.
    EXPECT_EQ(keptWords(*import), (QStringList{"Pumpe", "Kette", "Bremse"}));
    // Right words are not sent to the spelling check.
    for (const QVariantMap &row : import->items()->rows()) {
        // Rows that are not kept may carry notes; the check is for the words that will be saved.
        if (!row.value(QStringLiteral("kept")).toBool())
            continue;
        EXPECT_TRUE(row.value(QStringLiteral("notes")).toString().isEmpty())
            << text(row.value(QStringLiteral("word")).toString()) << ": "
            << text(row.value(QStringLiteral("notes")).toString());
    }
    // The total is read from the model because the review may list more than the selected rows;
    // the three selected ones are fixed by the pasted text.
    EXPECT_EQ(import->reviewHeader(), QStringLiteral("3 of %1 words selected").arg(import->totalCount()));
    seen << QStringLiteral("import: ") + import->reviewHeader();
    ASSERT_NE(shown(QStringLiteral("import.review")), nullptr);
    scrollTo(QStringLiteral("import.review"));
    snap("import-review");
    ASSERT_TRUE(import->canSave());
    tap(QStringLiteral("import.save"));
    ASSERT_TRUE(waitUntil([&] { return !findVisualItem(window->contentItem(), QStringLiteral("import")); }))
        << "the import sheet stayed";
    // Exactly three more: the kept words, each added once.
    ASSERT_TRUE(waitUntil([&] { return words->ownCount() == own + 3; })) << words->ownCount();
    snap("words-after-import");
}

// ---- Progress

void Journey::lookAtProgress(int learnedAtLeast)
{
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("progress")));
    auto *progress = modelOf<ProgressTabModel>(QStringLiteral("tab.progress"));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(shown(QStringLiteral("progress.tiles")), nullptr);
    // A lower bound and not an exact number, so words learned in further legs do not break the
    // check.
    EXPECT_GE(progress->learnedCount(), learnedAtLeast);
    seen << QStringLiteral("progress: %1 learned, %2 lessons, streak %3")
                .arg(progress->learnedCount())
                .arg(progress->lessonCount())
                .arg(progress->streak());
    snap("progress");
}

// ---- Settings

void Journey::switchTheMicrophoneToHold()
{
    // Runs one practice in Hold mode and then returns to automatic. The settings are opened from
    // the Speak tab's first page, which is why a practised word is left first.
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("practice")));
    QQuickItem *tab = nullptr;
    QPointer practice = speakTabPractice(tab);
    ASSERT_TRUE(practice);
    if (!practice->choosing())
        practice->newWord();
    tap(QStringLiteral("settings.open"));
    ASSERT_NE(shown(QStringLiteral("settings.list")), nullptr);
    snap("settings");
    // The entries are numbered: 1 is Hold, and 0, tapped at the end, is automatic.
    scrollTo(QStringLiteral("settings.microphone.1"));
    tap(QStringLiteral("settings.microphone.1"));
    // The practice model exists already and must take up the new setting while it lives, without
    // being opened again.
    ASSERT_TRUE(waitUntil([&] { return practice && !practice->autoListen(); })) << "Hold did not take";
    tap(QStringLiteral("settings.done"));
    ASSERT_TRUE(waitUntil([&] { return !findShownItem(window->contentItem(), QStringLiteral("settings.list")); }));

    // Practising now waits for the finger on the microphone.
    const QString word = QStringLiteral("Danke");
    practice->pickExample(word);
    ASSERT_TRUE(waitUntil([&] { return practice && !practice->choosing(); }));
    QQuickItem *mode = shown(QStringLiteral("mic.mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->property("title").toString(), "Hold");
    // In automatic mode the screen would start to listen by itself; here nothing may be recorded
    // before the press.
    EXPECT_FALSE(practice->recording());
    seen << QStringLiteral("hold: ") + practice->micPrompt();
    snap("speak-hold");
    const std::vector<float> said = takeOf(word);
    // Press and release are sent to the model directly, and the take goes between them. The press
    // is confirmed by recording() first, and the release waits until all of the take was heard, or
    // its end would be cut off.
    practice->micPressed();
    ASSERT_TRUE(waitUntil([&] { return practice && practice->recording(); }, 5000));
    sayIntoMicrophone(said);
    ASSERT_TRUE(waitUntil([&] { return microphoneHeardAll(); }, 30000));
    practice->micReleased();
    ASSERT_TRUE(waitUntil([&] {
        const auto content = practice->result()->content();
        return content != PracticeResultStage::Content::Nothing && content != PracticeResultStage::Content::Assessing;
    }, 30000));
    fallSilent();
    EXPECT_EQ(practice->result()->content(), PracticeResultStage::Content::Panel)
        << text(practice->result()->errorText());

    // And back to automatic.
    practice->newWord();
    tap(QStringLiteral("settings.open"));
    scrollTo(QStringLiteral("settings.microphone.0"));
    tap(QStringLiteral("settings.microphone.0"));
    // The setting is shared by the following legs, whose practise() counts on a screen that
    // normally listens by itself.
    ASSERT_TRUE(waitUntil([&] { return practice && practice->autoListen(); }));
    tap(QStringLiteral("settings.done"));
}

// ---- The learning language

void Journey::switchLearningLanguage(const QString &code)
{
    // Changes the language in the settings and returns once the app has settled on it, with the
    // language's package installed if it was missing. The services and the window's items are
    // replaced on the way, so callers must look up their models again afterwards.
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("practice")));
    // The page may still be scrolled down to a card further below its heading.
    scrollTo(QStringLiteral("settings.open"));
    tap(QStringLiteral("settings.open"));
    ASSERT_NE(shown(QStringLiteral("settings.list")), nullptr);
    tap(QStringLiteral("settings.learnLanguage"));
    ASSERT_NE(shown(QStringLiteral("settings.languages")), nullptr);
    snap(QStringLiteral("languages-") + code);
    // A language whose lessons are not installed is promised nothing that needs them.
    const LearnLanguage language = LearnLanguage::fromRaw(code).value_or(LearnLanguage::de);
    // German's lessons are built in; any other language has them once its vocabulary can be found.
    // When this is false, the app must neither promise offline use before the switch nor call the
    // package ready after it.
    const bool lessons = language == LearnLanguage::de || language.contentURL(QStringLiteral("vocab"));
    if (!lessons) {
        EXPECT_EQ(findShownItem(window->contentItem(), QStringLiteral("learn.%1.promise").arg(code)), nullptr)
            << text(code) << " is promised to work offline without its lessons";
    }
    // Holding the old container keeps it alive through the switch, so the new one cannot be
    // created at the same address and be taken for the old one when the pointers are compared.
    const std::shared_ptr<AppServices> before = app->services();
    tap(QStringLiteral("learn.") + code);
    ASSERT_TRUE(waitUntil([&] { return app->learnLanguage() == code; })) << text(app->learnLanguage());
    EXPECT_EQ(env.settings().value("learnLanguage").toString(), code);
    // A new container whose package is ready, or asks for the language's part of the package. A
    // package the switch installed brings its content with one more container, which replaces
    // the window again: wait for that one too, or the next tap lands on items being torn down.
    const auto readyAnew = [&](const std::shared_ptr<AppServices> &old) {
        // Three conditions: another container than the old one, its model ready, and a content
        // generation of 0. The last passes over the container that has just installed a package
        // and is about to be replaced.
        const std::shared_ptr<AppServices> &now = app->services();
        return now != old && now->models()->state().is(ModelStoreState::Case::ready)
               && now->readiness()->contentGeneration() == 0;
    };
    const auto asksAnew = [&] {
        return app->services() != before && app->services()->models()->state().is(ModelStoreState::Case::needsDownload);
    };
    // Either outcome ends the wait: a language already installed becomes ready, one that is
    // missing asks for its download.
    ASSERT_TRUE(waitUntil([&] { return readyAnew(before) || asksAnew(); }, 60000))
        << "the package of " << text(code) << " never became ready";
    // Decided once, after the wait, since the state may go on changing. If the container is not
    // ready here, it was the asking branch that ended the wait.
    const bool asks = !readyAnew(before);
    if (!lessons && !asks) {
        EXPECT_NE(app->services()->readiness()->packageStatusCase(), Readiness::StatusCase::Ready)
            << text(code) << " is called ready without its lessons";
    }
    ASSERT_TRUE(waitUntil([&] {
        // Objects given to deleteLater() stay until their deferred delete event is delivered.
        // Delivering these events by hand lets the closed sheet and the replaced window's items
        // really go, so the search below does not find them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QQuickItem *sheet = findVisualItem(window->contentItem(), QStringLiteral("settings.languages"));
        return !sheet || !sheet->isVisible();
    })) << "the language sheet stayed";
    if (asks) {
        // The language's lessons come with the package: the learner asks for them on the Learn
        // tab, and the package the build made installs them without a network. German's lessons
        // are built in: its package brings only the model, and the container stays.
        ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("way")));
        // Taken afresh and not reused from `before`: the switch has already replaced that one, and
        // the installation has to be told apart from the container that asked for it.
        const std::shared_ptr<AppServices> asking = app->services();
        tap(QStringLiteral("package.action"));
        ASSERT_TRUE(waitUntil([&] {
            // For German readyAnew() would never hold, because the same container stays; its model
            // state is watched instead. The long limit covers the unpacking of a package.
            return language == LearnLanguage::de ? app->services()->models()->state().is(ModelStoreState::Case::ready)
                                                 : readyAnew(asking);
        }, 120000))
            << "the package of " << text(code) << " was asked for and never became ready";
        EXPECT_TRUE(app->services()->language().contentURL(QStringLiteral("vocab")));
        seen << QStringLiteral("installed the package of ") + code;
    }
    seen << QStringLiteral("learning ") + code;
}

// Goes from the present language to German, back, and to German again, and checks that level,
// learned words and own words stay apart. The present language must not be German: the German word
// is expected to be absent after the way back.
void Journey::learnGermanAndComeBack(const QString &germanWord, const QString &meaning)
{
    const QString code = app->services()->language().rawValue();
    // Each language keeps its level under a key of its own, the base name and the language's
    // suffix. German's level is read below under the base name alone.
    const QString levelKey = QStringLiteral("learnerLevel") + app->services()->language().suffix();
    const QString level = env.settings().value(levelKey).toString();
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("progress")));
    auto *progress = modelOf<ProgressTabModel>(QStringLiteral("tab.progress"));
    ASSERT_NE(progress, nullptr);
    const int learned = progress->learnedCount();
    seen << QStringLiteral("%1: %2 words learned").arg(code).arg(learned);

    // German: the learner's own German word.
    ASSERT_NO_FATAL_FAILURE(switchLearningLanguage(QStringLiteral("de")));
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("way")));
    snap("german-learn-tab");
    ASSERT_NO_FATAL_FAILURE(addAnOwnWord(germanWord, meaning));
    auto *germanWords = modelOf<WordsViewModel>(QStringLiteral("tab.words"));
    ASSERT_NE(germanWords, nullptr);
    // Counted after the word was added, so the same number is expected when German comes back at
    // the end.
    const int germanOwn = germanWords->ownCount();
    // Kept as a QVariant and not as text, so a level that was never set is told apart from an
    // empty one in the comparison.
    const QVariant germanLevel = env.settings().value(QStringLiteral("learnerLevel"));

    // Back to the first language: its level and learned words as they were, German's word not
    // among its own.
    ASSERT_NO_FATAL_FAILURE(switchLearningLanguage(code));
    EXPECT_EQ(env.settings().value(levelKey).toString(), level);
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("progress")));
    // Looked up again because the switch replaced the window and its models; the pointer from the
    // start of the leg must not be used any more.
    progress = modelOf<ProgressTabModel>(QStringLiteral("tab.progress"));
    ASSERT_NE(progress, nullptr);
    // The count may arrive after the tab is shown, so it gets time to reach the earlier value.
    EXPECT_TRUE(waitUntil([&] { return progress->learnedCount() == learned; })) << progress->learnedCount();
    snap(code + QStringLiteral("-progress-again"));
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("words")));
    auto *words = modelOf<WordsViewModel>(QStringLiteral("tab.words"));
    ASSERT_NE(words, nullptr);
    const auto listed = [&](const QString &word) {
        const QList<QVariantMap> &rows = words->words()->rows();
        return std::any_of(rows.begin(), rows.end(), [&](const QVariantMap &row) {
            return row.value(QStringLiteral("word")).toString().compare(word, Qt::CaseInsensitive) == 0;
        });
    };
    // The rows are searched by name: a count alone would not show whose word it is.
    EXPECT_FALSE(listed(germanWord)) << "German's own word is among " << text(code) << "'s";

    // And German again: its own word is still there, its level as it was.
    ASSERT_NO_FATAL_FAILURE(switchLearningLanguage(QStringLiteral("de")));
    EXPECT_EQ(env.settings().value(QStringLiteral("learnerLevel")), germanLevel);
    ASSERT_NO_FATAL_FAILURE(openTab(QStringLiteral("words")));
    words = modelOf<WordsViewModel>(QStringLiteral("tab.words"));
    ASSERT_NE(words, nullptr);
    // The number is waited for first, so the search for the word below runs on a list that is
    // loaded.
    EXPECT_TRUE(waitUntil([&] { return words->ownCount() == germanOwn; })) << words->ownCount();
    EXPECT_TRUE(listed(germanWord)) << "German's own word is gone";
    snap("german-words-again");
}

} // namespace quendal::testing
