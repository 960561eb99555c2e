/*
 * Holds the given services together and passes those the pages use on to the WordsStores it owns,
 * so a page that is handed `stores` reaches them without knowing the environment.
 */
#include "app/words/WordsEnvironment.h"

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"

namespace quendal {

WordsEnvironment::WordsEnvironment(Services services, QObject *parent) : QObject(parent), m_services(services)
{
    m_stores.setVocabulary(&services.vocabulary);
    m_stores.setLearning(&services.learning);
    m_stores.setWordList(&services.wordList);
    m_stores.setRecordings(&services.recordings);
    m_stores.setModels(&services.models);
    m_stores.setReadiness(&services.readiness);
    m_stores.setContent(&services.content);
    m_stores.setSentences(&services.sentences);
    m_stores.setDevices(&services.devices);
    m_stores.setSpeechSettings(&services.speechSettings);
    // Already a pointer, since a package may have no reference library; null leaves the stores'
    // one unset.
    m_stores.setReferences(services.references);
}

} // namespace quendal
