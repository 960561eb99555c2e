#include "app/shell/AppServices.h"

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/CustomRoadStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"
#include "app/road/model/RoadCatalog.h"
#include "app/shell/ContainerErrorView.h"
#include "app/words/WordsEnvironment.h"
#include "app/package/Transcriber.h"

namespace quendal {
namespace {

// Never stored: the first container of every launch is 1.
qint64 g_generation = 0;

VocabularyStore::CustomWord customWord(const SavedWord &word)
{
    return {word.text, word.article, word.plural, word.translation, word.example, word.exampleTranslation,
            word.noArticle.value_or(false) && !word.article};
}

} // namespace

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
    m_serial = ++g_generation;
    if (previous) {
        m_package = previous->m_package;
        m_speech = previous->m_speech;
    } else {
        m_package = makers.modelStore();
        m_speech = makers.transcriber(m_package);
    }
    NetworkMonitor &network = makers.network();
    m_language = LearnLanguage::current();
    // The readiness points the store's onInstalled and the monitor's onChange at itself,
    // replacing what the previous container had set.
    m_readiness = std::make_shared<Readiness>(*m_package.store, network, *m_speech, m_language);

    std::weak_ptr<WordListStore> words = m_wordList;
    m_vocabulary->setCustomWords([words] {
        std::vector<VocabularyStore::CustomWord> out;
        if (const auto store = words.lock())
            for (const SavedWord &word : store->words())
                out.push_back(customWord(word));
        return out;
    });

    m_sentences->pointAt(m_language.directory(m_package.store->folder().root()));
    m_errorView = std::make_shared<ContainerErrorView>(*this);
    m_syllables = &makers.syllables();
    m_devices = &makers.devices();
    m_words = std::make_unique<WordsEnvironment>(WordsEnvironment::Services{
        *m_vocabulary, *m_learning, *m_wordList, *m_store, *m_wordProgress, *m_customRoads, *m_package.store,
        m_package.references, *m_readiness, *m_devices, learner(), makers.launch()});
}

AppServices::~AppServices() = default;

} // namespace quendal
