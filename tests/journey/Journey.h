#pragma once
// A learner's journey through the assembled application: the application object with its real
// service container, the window's own QML, the package the build made (installed by the
// welcome, its model run by the runtime plugin) and only the microphone replaced, by the
// learner's voice. Each leg is what the learner does on one screen, asserting what they see;
// a test strings legs together. Every leg leaves the window where the next one starts, and the
// test fails on any QML warning or error (as every Qt test does: support/QmlWarnings.h).
//
// To extend it: add a leg here (a screen's items are found by object name; a step the screen
// gives no control for is driven through its model, as the view would), call it from a test,
// and snap() the screens worth looking at.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <QMetaEnum>
#include <QPointer>
#include <QString>
#include <gtest/gtest.h>

#include "app/freespeech/SpellingPageModel.h"
#include "app/practice/PracticeResultStage.h"
#include "app/speech/turn/SpeakingTurn.h"
#include "core/vocabulary/Levels.h"
#include "tests/app/shell/AppWindowRig.h"
#include "tests/journey/JourneyClock.h"
#include "tests/journey/LearnerVoice.h"

namespace quendal {
class DialogModel;
class GrammarRoundModel;
class LearnCardsModel;
class LessonFlowModel;
class PracticeViewModel;
class Lexicon;
class ListenChooseModel;
class ListeningModel;
class RaceViewModel;
class ReadingModel;
class RecallStepModel;
class ReviewBlockModel;
class RoadGameViewModel;
class SpeakCheck;
class TextExercise;
class UnitRunnerModel;
} // namespace quendal

namespace quendal::testing {

// Gtest prints std::string, not QString.
inline std::string text(const QString &s) { return s.toStdString(); }
// A model's Q_ENUM value by its name ("Question").
template <class Enum>
    requires std::is_enum_v<Enum>
std::string keyOf(Enum value)
{
    const char *key = QMetaEnum::fromType<Enum>().valueToKey(int(value));
    return key ? key : std::to_string(int(value));
}

class Journey : public ::testing::Test, protected AppWindowRig {
protected:
    // What the learner says into the microphone: the expected words as espeak-ng speaks them,
    // or with one sound replaced.
    enum class Take { right, oneSoundReplaced };

    void SetUp() override;
    void TearDown() override;

    // ---- Legs
    // First start: the learning language `learn` (German by default), the native language
    // `native` (English by default), the level test (three wrong answers: A1, or answered so
    // that it places at `placeAt`; a language whose cards come with the package asks for it
    // first), the package step until "Start learning", the Learn tab.
    void firstStart(CEFRLevel placeAt = CEFRLevel::a1, LearnLanguage learn = LearnLanguage::de,
                    const QString &native = QStringLiteral("en"));
    // From the Learn tab, "Start unit": the runner of the first unit, its first block on screen.
    UnitRunnerModel *startFirstUnit();
    // Every block of the unit until "Unit done", each lesson step as the learner does it.
    void walkUnit(UnitRunnerModel &runner);
    // One lesson block to its done screen and "Done".
    void walkLesson(LessonFlowModel &flow);
    // The grammar block: the rule card, the first card answered wrongly, every other right, the
    // summary's count of first tries, "Done".
    void walkGrammar(QPointer<GrammarRoundModel> round);
    // The dialog block: the partner's lines heard, every learner line said right, the final Next.
    void walkDialog(QPointer<DialogModel> dialog);
    // The listening block: the text heard to its end, then its questions (JourneyTexts.cpp).
    void walkListening(QPointer<ListeningModel> listening);
    // The reading block: the text, then its questions.
    void walkReading(QPointer<ReadingModel> reading);
    // A text's questions, each answered with its first option, to the result and the final Next.
    void answerTextQuestions(TextExercise &exercise, const QString &prefix);
    // The unit's review block: the due words as in the daily review, or the panel that says why
    // nothing is due.
    void walkReviewBlock(QPointer<ReviewBlockModel> block);
    // The learner quits; a day later they start the app again and land on the Learn tab.
    void comeBackTomorrow();
    // "Review now" on the Learn tab: the due words heard and matched, then said, back to the tab.
    void reviewDueWords();

    // ---- The tabs (JourneyTabs.cpp)
    // Taps the tab bar's button of `area` ("practice", "words" …) and waits for its screen.
    void openTab(const QString &area);
    // The Speak tab (`tab`) and the view model of its first page's practice screen.
    PracticeViewModel *speakTabPractice(QQuickItem *&tab);
    // From a page the Speak tab pushed: back, a page at a time, to its first page.
    void backToTheSpeakTabsFirstPage();
    // The Speak tab's card `card` ("speak.free") tapped: the page it opens (object name `page`),
    // null with a test failure when it does not open.
    QQuickItem *openFromTheSpeakTab(const QString &card, const QString &page);
    // Speak: a word typed, said with one sound off (its syllable drilled when offered), then right.
    void speakAWordAndDrillIt();
    // Speak: the sound topics, the first one's explanation, and its first pair's word practised.
    void visitASoundTopic();
    // Words: "Add word" with its meaning, saved; the word is listed among the own words. With
    // `typedFirst`, a word the dictionary knows is typed first and deleted letter by letter: its
    // fills, marked as the dictionary's, go with it.
    void addAnOwnWord(const QString &word, const QString &meaning, const QString &typedFirst = {});
    // Words: the AI import with a chat's answer pasted; only its rows are selected, and added.
    void importWordsFromAChat();
    // Progress: its tiles, at least `learnedAtLeast` words learned.
    void lookAtProgress(int learnedAtLeast);
    // Settings from the Speak tab: the microphone set to Hold, a word practised holding it, and
    // back to Automatic.
    void switchTheMicrophoneToHold();
    // Settings: the learning language `code` chosen; the app runs over a new container.
    void switchLearningLanguage(const QString &code);
    // From another learning language: German chosen and an own German word added; the first
    // language again, its level and learned words as they were; German once more, its own word
    // and level kept.
    void learnGermanAndComeBack(const QString &germanWord, const QString &meaning);

    // ---- The sound road (JourneyRoad.cpp)
    // The Learn tab's request for the road `roadId` (as its launch key asks): the road's play
    // screen, begun; its model.
    RoadGameViewModel *openRoadFromLearnTab(const QString &roadId);
    // The Speak tab's road card: the road list on its levels.
    void openRoadListFromSpeakTab();
    // From the road list: the own roads, "New road", the name typed, ten suggested words, saved;
    // the new road's id, listed.
    QString makeARoadInTheEditor(const QString &name);
    // A row of the road list tapped: the road's play screen, begun; its model.
    RoadGameViewModel *openRoadFromList(const QString &roadId);
    // The current gate's word said right into the microphone until the gate opens; the car
    // drives on to the next gate (or the finish).
    void driveAGate(RoadGameViewModel &road);
    // Pauses the road from its top bar and leaves it from the pause panel.
    void pauseAndLeaveTheRoad(RoadGameViewModel &road);
    // For a learner whose journey otherwise runs fast: the road `roadId` from the Learn tab at the
    // pace of real time, its first gate driven, paused and left, back on the Learn tab.
    void driveTheFirstGateFromTheLearnTab(const QString &roadId);

    // ---- Free Speech and Spelling (JourneySpeaking.cpp)
    // Speak: Free Speech, `sentence` said holding the record button: the take is kept and
    // transcribed (most words recognised), and each word chip plays its stretch of the take; back
    // on the Speak tab's first page.
    void speakFreely(const QString &sentence);
    // Speak: Spelling with the table `table`, `name` typed and its practice opened: spelled with
    // `codeWords`, perfect; then with `wrongWord` for the letter `wrongAt`, that letter shown
    // wrong with the word heard. Back on the page, then on the Speak tab's first page.
    void spellAName(SpellingPageModel::Table table, const QString &name, const QStringList &codeWords, int wrongAt,
                    const QString &wrongWord);

    // ---- Games (JourneyPlay.cpp)
    struct GamePlayed {
        int rounds = 0;
        int correct = 0;
        int points = 0;
        // The word of the first question, answered wrongly: it goes back into review.
        std::optional<std::string> missed;
    };
    // Play, "Five games", the game `game` ("blitz", "article" …): the first question answered
    // wrongly, every other right, the result with its best kept, back in the list with its best.
    GamePlayed playAGame(const QString &game);

    // ---- Races (JourneyRace.cpp)
    // Play, "Race against practice rivals" with `stations` stations of `mode` ("speaking" …),
    // "Start race": the race screen's model once its first station is open.
    RaceViewModel *startPracticeRaceFromPlayTab(int stations, const QString &mode);
    // The station the own car stands at answered: a word said into the microphone, or the
    // right option tapped (after a wrong one when `wrongFirst`); waits for its verdict.
    void driveARaceStation(RaceViewModel &race, bool wrongFirst);

    // ---- What the learner does in a speaking step
    // Waits until `check` listens, says `text` into the microphone, and waits until the take has
    // been judged; the check's state then, as QML reads it (Done, NothingHeard …).
    SpeakingTurn::CheckState speak(SpeakCheck &check, const QString &text, Take take);
    // Waits until the practice screen records, says `words`, and waits for its result section;
    // what the section shows then ("panel", "error" …).
    PracticeResultStage::Content practise(PracticeViewModel &practice, const QString &words, Take take);
    // Presses the record button of that name until `recording` holds, says `take` into the
    // microphone, and lets go once it was heard; snaps "recording-starts" and "recording".
    void holdAndSay(const QString &button, const std::function<bool()> &recording, const std::vector<float> &take);
    // Scrolls the page that holds the item of that name until the item is a third down it.
    void scrollTo(const QString &name);
    // Taps a text field and types into it.
    void type(const QString &field, const QString &words);
    // The learn cards: the first card once with one sound replaced (flagged), then right; every
    // other card right; each card's verdict line checked.
    void learnCards(QPointer<LearnCardsModel> cards);
    // On a phone 360 × 640 and one 430 × 932 points: the flagged sound of the sound row `row` is drawn whole
    // on the page `page` above the microphone dock, and the row's cells stand on one line when
    // they fit; snaps "<shot>-<width>".
    void seeFlaggedSoundAboveTheDock(const QString &page, const QString &row, const QString &shot);

    // The play screen of `roadId` just opened, waited for until its first gate; its model.
    RoadGameViewModel *roadBegun(const QString &roadId);

    // Says a take into the microphone: the file-fed one unless a fixture brings its own.
    virtual void sayIntoMicrophone(const std::vector<float> &take) { voice->say(take); }
    virtual bool microphoneHeardAll() const { return voice->heardAll(); }
    // The rest of the takes said is not heard (a screen stopped listening before their end).
    virtual void fallSilent() { voice->hush(); }

    // The listening step: every word's meaning picked right.
    void listenAndChoose(QPointer<ListenChooseModel> listen);
    // "Say it in German": the first word said with one sound off (flagged), the second right, the
    // answer of every other one shown (and spoken by the voice: most words have no recording).
    void sayFromMemory(QPointer<RecallStepModel> recall);

    // The lexicon of the installed package: the phones the takes are made from.
    const Lexicon &lexicon() const;
    // `words` as the learner says them in the learning language: its lexicon's phones in one
    // of its espeak-ng voices, right or with one sound replaced.
    std::vector<float> takeOf(const QString &words, Take take = Take::right) const;
    // Screenshots go to <test output>/journey/<shots>/.
    void snap(const QString &name) { AppWindowRig::snap(QStringLiteral("journey/") + shots, name); }

    // Declared first: the app reads it from its start to its end.
    JourneyClock clock;
    QString shots = QStringLiteral("first-day");
    // False: the system's microphone stays (a fixture that feeds a sound server).
    bool fileFedMicrophone = true;
    std::unique_ptr<LearnerVoice> voice;
    // Takes said with one sound replaced in "Say it", and the words of those the model let pass.
    qsizetype replacedTakes = 0;
    QStringList replacedTakesMissed;
    // Right takes said so far, and the words of those the model flagged all the same.
    qsizetype rightTakes = 0;
    QStringList rightTakesFlagged;
    // What the learner saw, step by step, for the report of a failure.
    QStringList seen;
};

} // namespace quendal::testing
