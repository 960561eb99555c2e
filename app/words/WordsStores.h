#pragma once
// The stores the Words screens read and change, in one object a screen hands on to the pages it
// pushes. The app's is its Words environment's, filled by the service container; tests set their
// own. Every change is announced by one signal. UI thread only.
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/package/Readiness.h"
#include "app/freespeech/FreeSpeechEnvironment.h"

namespace quendal {

class AudioDevices;
class LearningStore;
class ReferenceLibrary;
class SpeechSettings;
class ModelStore;
class RecordingStore;
class VocabularyStore;
class WordListStore;

class WordsStores : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *vocabulary READ vocabularyObject WRITE setVocabularyObject NOTIFY storesChanged FINAL)
    Q_PROPERTY(QObject *learning READ learningObject WRITE setLearningObject NOTIFY storesChanged FINAL)
    Q_PROPERTY(QObject *wordList READ wordListObject WRITE setWordListObject NOTIFY storesChanged FINAL)
    Q_PROPERTY(QObject *recordings READ recordingsObject WRITE setRecordingsObject NOTIFY storesChanged FINAL)
    // The language-package store: the reference library of recorded words.
    Q_PROPERTY(QObject *models READ modelsObject WRITE setModelsObject NOTIFY storesChanged FINAL)
    Q_PROPERTY(quendal::Readiness *readiness READ readiness WRITE setReadiness NOTIFY storesChanged FINAL)
    // The course content and the sentence clips: the level test the settings open.
    Q_PROPERTY(quendal::ContentStore *content READ content WRITE setContent NOTIFY storesChanged FINAL)
    Q_PROPERTY(quendal::SentenceLibrary *sentences READ sentences WRITE setSentences NOTIFY storesChanged FINAL)

    // The free speech screen's environment, which the Speak tab hands to it; null while not set.
    Q_PROPERTY(quendal::FreeSpeechEnvironment *freeSpeech READ freeSpeech NOTIFY storesChanged FINAL)

public:
    explicit WordsStores(QObject *parent = nullptr);

    // Null while not set, or once the store has gone.
    VocabularyStore *vocabulary() const;
    LearningStore *learning() const;
    WordListStore *wordList() const;
    RecordingStore *recordings() const;
    ModelStore *models() const;
    Readiness *readiness() const { return m_readiness; }
    ContentStore *content() const { return m_content; }
    SentenceLibrary *sentences() const { return m_sentences; }
    // The devices the pages play and speak with, and the package's recorded words; the
    // environment's. None: nothing plays (previews and tests that give none).
    AudioDevices *devices() const { return m_devices; }
    // The playback speed the pages play words at; the environment's. None: nothing plays.
    SpeechSettings *speechSettings() const { return m_speechSettings; }
    ReferenceLibrary *references() const;

    void setVocabulary(VocabularyStore *store);
    void setLearning(LearningStore *store);
    void setWordList(WordListStore *store);
    void setRecordings(RecordingStore *store);
    void setModels(ModelStore *store);
    void setReadiness(Readiness *readiness);
    void setContent(ContentStore *content);
    void setSentences(SentenceLibrary *sentences);
    void setDevices(AudioDevices *devices) { m_devices = devices; }
    void setSpeechSettings(SpeechSettings *settings) { m_speechSettings = settings; }
    void setReferences(ReferenceLibrary *references);

    FreeSpeechEnvironment *freeSpeech() const { return m_freeSpeech; }
    void setFreeSpeech(FreeSpeechEnvironment *env);

signals:
    void storesChanged();

private:
    QObject *vocabularyObject() const;
    void setVocabularyObject(QObject *o);
    QObject *learningObject() const;
    void setLearningObject(QObject *o);
    QObject *wordListObject() const;
    void setWordListObject(QObject *o);
    QObject *recordingsObject() const;
    void setRecordingsObject(QObject *o);
    QObject *modelsObject() const;
    void setModelsObject(QObject *o);
    template <typename T> void replace(QPointer<T> &member, T *store);

    QPointer<VocabularyStore> m_vocabulary;
    QPointer<LearningStore> m_learning;
    QPointer<WordListStore> m_wordList;
    QPointer<RecordingStore> m_recordings;
    QPointer<ModelStore> m_models;
    QPointer<Readiness> m_readiness;
    QPointer<ContentStore> m_content;
    QPointer<SentenceLibrary> m_sentences;
    AudioDevices *m_devices = nullptr;
    SpeechSettings *m_speechSettings = nullptr;
    QPointer<ReferenceLibrary> m_references;
    QPointer<FreeSpeechEnvironment> m_freeSpeech;
};

} // namespace quendal
