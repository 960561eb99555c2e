/*
 * Assembles a service container in one pass through its constructor. The stores come first, then
 * the package and transcriber, either carried over from the previous container or newly made, and
 * then the readiness and the links between stores. The environments for the screens come last,
 * because they are handed references to what was set up before them. The previous container is
 * only read during construction, and no pointer to it is kept.
 */
#include "app/shell/AppServices.h"

#include <stdexcept>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/audio/voice/VoiceCatalog.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/devices/Haptics.h"
#include "app/foundation/settings/LaunchHooks.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/lessons/UnitRunnerBlocks.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/road/model/RoadCatalog.h"
#include "app/shell/ContainerErrorView.h"
#include "app/road/session/screens/RoadEnvironment.h"
#include "app/road/session/screens/RoadLessonRoad.h"
#include "app/road/session/screens/RoadSettings.h"
#include "app/shell/PackageMachinery.h"
#include "app/freespeech/FreeSpeechEnvironment.h"
#include "app/words/WordsEnvironment.h"
#include "app/play/PlayEnvironment.h"
#include "app/race/screens/RaceEnvironment.h"
#include "app/audio/AudioDevices.h"
#include "app/package/Transcriber.h"
#include "app/speech/SpeechSettings.h"

namespace quendal {
namespace {

// Never stored: the first container of every launch is 1.
qint64 g_generation = 0;

// The last value is true only for a word marked as having no article that indeed has none. A word
// marked so but saved with an article gives false, and so does one where the mark was never set.
VocabularyStore::CustomWord customWord(const SavedWord &word)
{
    return {word.text, word.article, word.plural, word.translation, word.example, word.exampleTranslation,
            word.noArticle.value_or(false) && !word.article};
}

// The catalog goes with its container; a screen that outlives it plays without IPA.
std::function<std::optional<QString>(const QString &)> wordBankIpa(std::weak_ptr<RoadCatalog> catalog)
{
    // Locking keeps the catalog alive for the length of one lookup. The result is empty in three
    // cases: the catalog is gone, it has no word bank, or the bank does not know the word.
    return [catalog](const QString &word) -> std::optional<QString> {
        const auto held = catalog.lock();
        const auto bank = held ? held->wordBank() : nullptr;
        if (!bank)
            return std::nullopt;
        const auto ipa = bank->ipa(word.toStdString());
        return ipa ? std::optional(QString::fromStdString(*ipa)) : std::nullopt;
    };
}

} // namespace

// Only looks ahead: calling it twice in a row gives the same number, since the counter moves in
// the constructor alone.
qint64 AppServices::nextSerial() { return g_generation + 1; }

AppServices::AppServices(const AppServices *previous, const AppServicesMakers &makers)
    : m_store(makers.recordingStore()),
      m_wordList(makers.wordListStore()),
      m_customRoads(makers.customRoadStore()),
      m_catalog(makers.roadCatalog()),
      m_wordProgress(makers.wordProgressStore()),
      m_vocabulary(makers.vocabularyStore()),
      m_learning(makers.learningStore()),
      m_content(makers.contentStore()),
      m_sentences(makers.sentenceLibrary())
{
    if (!makers.settings)
        throw std::invalid_argument("a container needs the settings store");
    m_settings = makers.settings;
    // Taken after the settings check, so a constructor that throws there uses up no serial.
    m_serial = ++g_generation;
    // Package and transcriber are carried over as a pair, because the transcriber was made over
    // that package. With no previous container the package has to be made first, as it is the
    // argument of the transcriber's maker.
    if (previous) {
        m_package = previous->m_package;
        m_speech = previous->m_speech;
    } else {
        m_package = makers.modelStore();
        m_speech = makers.transcriber(m_package);
    }
    NetworkMonitor &network = makers.network();
    // Read once and kept for the container's life; a later change of the setting shows only in the
    // next container.
    m_language = LearnLanguage::current(*m_settings);
    // The readiness points the store's onInstalled and the monitor's onChange at itself,
    // replacing what the previous container had set.
    m_readiness = std::make_shared<Readiness>(*m_package.store, network, *m_speech, m_language);

    // The vocabulary holds this function, so a weak pointer keeps it from prolonging the word
    // list's life. The words are read afresh at each call, and a list that is gone yields no
    // words.
    std::weak_ptr<WordListStore> words = m_wordList;
    m_vocabulary->setCustomWords([words] {
        std::vector<VocabularyStore::CustomWord> out;
        if (const auto store = words.lock())
            for (const SavedWord &word : store->words())
                out.push_back(customWord(word));
        return out;
    });

    // Needs both the language and the package store, so it cannot move above the lines that set
    // them.
    m_sentences->pointAt(m_language.directory(m_package.store->folder().root()));
    m_errorView = std::make_shared<ContainerErrorView>(*this);
    m_syllables = &makers.syllables();
    m_devices = &makers.devices();
    // The system voices are the process's: from now on they speak this container's language.
    if (const std::shared_ptr<VoiceCatalog> voices = m_devices->voices())
        voices->setLanguage(m_language);
    // A container made with makers of no run has a run of its own.
    m_launch = makers.launch ? makers.launch : std::make_shared<LaunchHooks>();
    // A shared object missing from the makers is replaced by one of this container's own; the two
    // settings objects still work over the same store. All of them must exist before the
    // environments below dereference them.
    m_speechSettings = makers.speechSettings ? makers.speechSettings : std::make_shared<SpeechSettings>(*m_settings, nullptr);
    m_roadSettings = makers.roadSettings ? makers.roadSettings : std::make_shared<RoadSettings>(*m_settings, nullptr);
    m_haptics = makers.haptics ? makers.haptics : std::make_shared<DeviceHaptics>(nullptr);
    // The environments are built in the order they need each other: the road first, then Learn,
    // which takes its lesson roads from it, then Words, which takes Learn.
    m_road = std::make_unique<RoadEnvironment>(RoadEnvironment::Services{
        *m_store, *m_package.store, *m_wordList, *m_catalog, *m_wordProgress, *m_vocabulary, *m_learning, *m_customRoads,
        *m_readiness, *m_devices, *m_speechSettings, *m_roadSettings, *m_haptics, settings(),
        {m_package.speech, m_package.references, m_package.store.get()}, m_syllables});
    m_learn = std::make_unique<LearnEnvironment>(LearnEnvironment::Services{
        *m_content, *m_learning, *m_vocabulary, *m_sentences, *m_store, *m_package.store, m_package.speech,
        m_package.references, *m_readiness, wordBankIpa(m_catalog), *m_syllables, *m_devices, *m_speechSettings,
        learner(), settings(), *m_launch, RoadLessonRoad::maker(*m_road), UnitRunnerBlocks::appScreens(), nullptr});
    m_words = std::make_unique<WordsEnvironment>(WordsEnvironment::Services{
        *m_vocabulary, *m_learning, *m_wordList, *m_store, *m_wordProgress, *m_customRoads, *m_content, *m_sentences,
        *m_package.store, m_package.references, m_package.speech, *m_readiness, *m_devices, *m_speechSettings,
        *m_catalog, *m_syllables, learner(), settings(), *m_launch, *m_learn});

    m_play = std::make_unique<PlayEnvironment>(PlayEnvironment::Services{
        *m_vocabulary, *m_content, *m_learning, *m_package.store, m_package.references, *m_readiness,
        SentenceClips::of(m_sentences.get()), m_devices->voices(), *m_speechSettings, *m_haptics, learner(), settings(), {}, {}, {}});
    // Races: the Play tab hands their environment on.
    m_race = std::make_unique<RaceEnvironment>(RaceEnvironment::Services{
        *m_vocabulary, *m_content, *m_package.store, *m_readiness, *m_devices, *m_speechSettings, *m_launch,
        {m_package.speech, m_package.references, m_package.store.get()}, SentenceClips::of(m_sentences.get()),
        m_catalog.get(), learner(), settings()});
    // Passes a plain pointer; m_race remains the owner.
    m_play->setRace(m_race.get());
    // Free speech: each screen runs its own transcriber over a recogniser of the package.
    m_freeSpeech = std::make_unique<FreeSpeechEnvironment>(FreeSpeechEnvironment::Services{
        *m_store, *m_devices, *m_speechSettings, settings(), [package = m_package] { return makeRecognizer(package); },
        m_language});
    // The Words environment already exists by now, so free speech is handed to its stores
    // afterwards instead of through its services.
    m_words->stores()->setFreeSpeech(m_freeSpeech.get());
}

// Defined here, where the environment classes are complete: the header only declares them, and a
// unique_ptr cannot delete an incomplete type.
AppServices::~AppServices() = default;

} // namespace quendal
