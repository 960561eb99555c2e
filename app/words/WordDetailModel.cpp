/*
 * Answers the page's questions about one word by reading the stores at each call; apart from the
 * word itself, no content is kept. A new word, new stores or a change in a watched store leads to
 * contentChanged, which makes the bindings read again. Review actions therefore only write to the
 * learning store and leave the refresh to that path. Playback is separate: the first play() builds
 * the word voice, later ones reuse it, and disappear() silences it.
 */
#include "app/words/WordDetailModel.h"

#include "app/audio/ReferenceLibrary.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/time/AppTime.h"
#include "app/speech/turn/WordVoice.h"
#include "app/package/ModelStore.h"
#include "app/audio/AudioDevices.h"
#include "app/words/progress/RecordingHistory.h"
#include "app/words/WordsDates.h"
#include "core/text/UnicodeText.h"

namespace quendal {
namespace {

// The process's clock and scheduler outlive every page.
template <typename T> std::shared_ptr<T> unowned(T &object) { return std::shared_ptr<T>(&object, [](T *) {}); }

} // namespace

WordDetailModel::WordDetailModel(QObject *parent) : QObject(parent) {}

WordDetailModel::~WordDetailModel() = default;

// Call this before the first play(): the word voice takes the catalog when it is made and is not
// rebuilt for a new one.
void WordDetailModel::setVoices(std::shared_ptr<VoiceCatalog> voices) { m_voices = std::move(voices); }

void WordDetailModel::setStores(WordsStores *stores)
{
    if (m_stores.set(stores))
        emit storesChanged();
}

// The callback m_stores was built with. It names the four stores whose changes count as new
// content, then emits once itself so that the page also reads what they already hold.
void WordDetailModel::follow()
{
    m_stores.watch(WordsStoresFollower::vocabulary | WordsStoresFollower::learning | WordsStoresFollower::wordList
                       | WordsStoresFollower::recordings,
                   &WordDetailModel::contentChanged);
    emit contentChanged();
}

void WordDetailModel::setWord(const QString &word)
{
    if (m_word == word)
        return;
    m_word = word;
    // Two signals are needed: the word property listens to wordChanged, everything derived from it
    // to contentChanged.
    emit wordChanged();
    emit contentChanged();
}

// ---- The word

namespace {

// Letter case is ignored and the first match wins. The result points into the word list, so use it
// at once and do not keep it across a change to that list.
const SavedWord *ownWordOf(const WordsStores *stores, const QString &word)
{
    const WordListStore *wordList = stores ? stores->wordList() : nullptr;
    if (!wordList)
        return nullptr;
    const std::string key = text::toLower(word.toStdString());
    for (const SavedWord &own : wordList->words())
        if (text::toLower(own.text) == key)
            return &own;
    return nullptr;
}

// None means either that there is no learning store or that the word has no review state; callers
// treat both as not in review.
std::optional<ReviewState> stateOf(const WordsStores *stores, const QString &word)
{
    const LearningStore *learning = stores ? stores->learning() : nullptr;
    return learning ? learning->wordState(word.toStdString()) : std::nullopt;
}

} // namespace

QString WordDetailModel::displayWord() const
{
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    // Without a vocabulary the word is shown as the list carries it, so the page still has a
    // heading.
    return vocabulary ? vocabulary->displayWord(m_word) : m_word;
}

QString WordDetailModel::plural() const
{
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    const std::optional<QString> plural = vocabulary ? vocabulary->plural(m_word) : std::nullopt;
    // German nouns take "die" in the plural; the page says so whatever the learning language.
    return plural ? QStringLiteral("die ") + *plural : QString();
}

QString WordDetailModel::meaning() const
{
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    return vocabulary ? vocabulary->meaning(m_word).value_or(QString()) : QString();
}

QString WordDetailModel::example() const
{
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    return vocabulary ? vocabulary->example(m_word).value_or(QString()) : QString();
}

QString WordDetailModel::exampleTranslation() const
{
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    return vocabulary ? vocabulary->exampleTranslation(m_word).value_or(QString()) : QString();
}

// ---- Review

bool WordDetailModel::inReview() const { return stateOf(m_stores, m_word).has_value(); }

int WordDetailModel::box() const
{
    const auto state = stateOf(m_stores, m_word);
    // 0 stands for a word without a review state.
    return state ? int(state->box) : 0;
}

QString WordDetailModel::nextReview() const
{
    const auto state = stateOf(m_stores, m_word);
    if (!state)
        return {};
    const Clock &clock = AppTime::clock();
    // The due check and the date text use the same clock, so both follow the app's time.
    return state->isDue(clock.now()) ? QStringLiteral("today") : WordsDates::abbreviatedDate(state->due, clock);
}

QString WordDetailModel::knownCounts() const
{
    const auto state = stateOf(m_stores, m_word);
    return state ? QStringLiteral("%1 / %2").arg(state->correct).arg(state->wrong) : QString();
}

void WordDetailModel::addToReview()
{
    // No signal is emitted here: the learning store is watched, and its change refreshes the page.
    if (LearningStore *learning = m_stores ? m_stores->learning() : nullptr)
        learning->addToReview(m_word.toStdString(), AppTime::clock().now());
}

void WordDetailModel::removeFromReview()
{
    if (LearningStore *learning = m_stores ? m_stores->learning() : nullptr)
        learning->resetWord(m_word.toStdString());
}

// ---- Recordings and own word

bool WordDetailModel::hasRecordings() const
{
    const RecordingStore *store = m_stores ? m_stores->recordings() : nullptr;
    // Takes are looked up by the displayed form, not by m_word as the review state is.
    return store && !RecordingHistory::recordingsOf(*store, displayWord()).empty();
}

QString WordDetailModel::ownText() const
{
    const SavedWord *own = ownWordOf(m_stores, m_word);
    return own ? QString::fromStdString(own->text) : QString();
}

QString WordDetailModel::sourceNote() const
{
    const SavedWord *own = ownWordOf(m_stores, m_word);
    // No note for a word that is not an own word, nor for one without a recorded source. Any
    // source other than the two named below reads as entered by the learner.
    if (!own || !own->translationSource)
        return {};
    if (*own->translationSource == "apple")
        return QStringLiteral("Translation suggested by the on-device translator.");
    if (*own->translationSource == "import")
        return QStringLiteral("Imported from an AI chat.");
    return QStringLiteral("Entered by you.");
}

void WordDetailModel::deleteOwnWord()
{
    const SavedWord *own = ownWordOf(m_stores, m_word);
    if (!own)
        return;
    // Copied because removing the word from the list invalidates what own points to, and the text
    // is still needed for the review state. The stored spelling is used, which may differ from
    // m_word in letter case.
    const std::string text = own->text;
    m_stores->wordList()->remove(text);
    if (LearningStore *learning = m_stores->learning())
        learning->resetWord(text);
    // Comes last, when the word and its review state are both gone, since the screen may close the
    // page in response.
    emit closed();
}

// ---- Listening

ReferenceLibrary *WordDetailModel::library() const { return m_stores ? m_stores->references() : nullptr; }

void WordDetailModel::play(const QString &text)
{
    // Made at the first playback, so a page that is only read creates no voice. Voices given
    // through setVoices() take precedence over those of the devices.
    if (!m_voice) {
        if (!m_voices && m_stores && m_stores->devices())
            m_voices = m_stores->devices()->voices();
        // Nothing to speak with (previews and tests that give no devices).
        SpeechSettings *speech = m_stores ? m_stores->speechSettings() : nullptr;
        // m_voice stays null here, so the next play() tries again, for instance after stores have
        // been set.
        if (!m_voices || !speech)
            return;
        // The clock and scheduler are wrapped without ownership: WordVoice expects shared
        // pointers, but releasing them must not delete the app's objects.
        m_voice = std::make_unique<WordVoice>(
            WordVoice::Services{m_voices, unowned<const Clock>(AppTime::clock()), unowned(AppTime::scheduler())},
            *speech);
    }
    // The library is fetched at each playback, so a change of stores takes effect even though the
    // voice is kept.
    m_voice->play(text, library(), std::nullopt, false);
}

void WordDetailModel::listen()
{
    const VocabularyStore *vocabulary = m_stores ? m_stores->vocabulary() : nullptr;
    play(vocabulary ? vocabulary->withArticle(m_word) : m_word);
}

void WordDetailModel::listenExample()
{
    const QString sentence = example();
    // A word without an example plays nothing and does not create the voice.
    if (!sentence.isEmpty())
        play(sentence);
}

void WordDetailModel::disappear()
{
    // The voice is stopped but kept, so playing again after this reuses it.
    if (m_voice)
        m_voice->speaker().stop();
    // Runs even if this page never made a voice, because the library belongs to the stores and not
    // to the page. It is silenced first and then set to manage the session again.
    if (ReferenceLibrary *references = library()) {
        WordVoice::silence(*references);
        references->setManagesSession(true);
    }
}

} // namespace quendal
