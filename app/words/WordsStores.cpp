/*
 * Holds the stores without owning them and tells listeners when one is exchanged or destroyed. The
 * setters defined here go through replace(), which moves the `destroyed` connection from the old
 * store to the new one and emits storesChanged. The QObject versions behind the QML properties
 * cast first and then take the same path. Devices and speech settings are set inline in the class
 * and announce nothing.
 */
#include "app/words/WordsStores.h"

#include "app/audio/ReferenceLibrary.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/stores/WordListStore.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"

namespace quendal {

WordsStores::WordsStores(QObject *parent) : QObject(parent) {}

VocabularyStore *WordsStores::vocabulary() const { return m_vocabulary; }
LearningStore *WordsStores::learning() const { return m_learning; }
WordListStore *WordsStores::wordList() const { return m_wordList; }
RecordingStore *WordsStores::recordings() const { return m_recordings; }
ModelStore *WordsStores::models() const { return m_models; }
ReferenceLibrary *WordsStores::references() const { return m_references; }

template <typename T> void WordsStores::replace(QPointer<T> &member, T *store)
{
    // Setting the same store again must not connect a second time, or its end would be announced
    // twice. Null set after a store was destroyed stops here too: the QPointer is null already and
    // the destruction was announced.
    if (member == store)
        return;
    // A store that goes away (a new service container) is announced as a change too.
    if (member)
        disconnect(member, &QObject::destroyed, this, &WordsStores::storesChanged);
    member = store;
    // Qt clears QPointers before it emits `destroyed`, so a listener that reads the getter then
    // gets null, not a dying store.
    if (store)
        connect(store, &QObject::destroyed, this, &WordsStores::storesChanged);
    // Emitted after the member is assigned, so listeners read the new store.
    emit storesChanged();
}

void WordsStores::setVocabulary(VocabularyStore *store) { replace(m_vocabulary, store); }
void WordsStores::setLearning(LearningStore *store) { replace(m_learning, store); }
void WordsStores::setWordList(WordListStore *store) { replace(m_wordList, store); }
void WordsStores::setRecordings(RecordingStore *store) { replace(m_recordings, store); }
void WordsStores::setModels(ModelStore *store) { replace(m_models, store); }
void WordsStores::setReadiness(Readiness *readiness) { replace(m_readiness, readiness); }
void WordsStores::setContent(ContentStore *content) { replace(m_content, content); }
void WordsStores::setSentences(SentenceLibrary *sentences) { replace(m_sentences, sentences); }
void WordsStores::setReferences(ReferenceLibrary *references) { replace(m_references, references); }

// QML can only read this one, as its property has no WRITE; C++ sets it.
void WordsStores::setFreeSpeech(FreeSpeechEnvironment *env) { replace(m_freeSpeech, env); }

QObject *WordsStores::vocabularyObject() const { return m_vocabulary; }
// qobject_cast gives null for an object of another class, so assigning a wrong type from QML
// unsets the store. The other QObject setters below do the same.
void WordsStores::setVocabularyObject(QObject *o) { setVocabulary(qobject_cast<VocabularyStore *>(o)); }
QObject *WordsStores::learningObject() const { return m_learning; }
void WordsStores::setLearningObject(QObject *o) { setLearning(qobject_cast<LearningStore *>(o)); }
QObject *WordsStores::wordListObject() const { return m_wordList; }
void WordsStores::setWordListObject(QObject *o) { setWordList(qobject_cast<WordListStore *>(o)); }
QObject *WordsStores::recordingsObject() const { return m_recordings; }
void WordsStores::setRecordingsObject(QObject *o) { setRecordings(qobject_cast<RecordingStore *>(o)); }
QObject *WordsStores::modelsObject() const { return m_models; }
void WordsStores::setModelsObject(QObject *o) { setModels(qobject_cast<ModelStore *>(o)); }

} // namespace quendal
