#pragma once
// What the Words, Progress and Speak tabs and the sheets and pages they open work with, made by
// the service container from its members and handed to each tab root. The practice screen is a
// page of all three, so one environment carries what it needs too. Made from references: an
// environment with a service missing cannot be built, so no screen finds one missing when a
// learner reaches it. Lives as long as its container; UI thread only.
//
//   WordsView { env: environments.words }
//   SpeakTabView { env: environments.words }
#include <memory>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/lessons/LearnEnvironment.h"
#include "app/words/WordsStores.h"

namespace quendal {

class AppSettings;
class AudioDevices;
class ContentStore;
class SentenceLibrary;
class CustomRoadStore;
class LaunchHooks;
class LearningStore;
class ModelStore;
class RecordingStore;
class ReferenceLibrary;
class Readiness;
class RoadCatalog;
class SpeechModels;
class SpeechSettings;
class SyllableSource;
class VocabularyStore;
class WordListStore;

class WordsEnvironment final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service container")
    Q_PROPERTY(quendal::WordsStores *stores READ stores CONSTANT FINAL)
    Q_PROPERTY(quendal::WordProgressStore *wordProgress READ wordProgress CONSTANT FINAL)
    // The Learn tab's environment, which the lessons of the learner's own words run in.
    Q_PROPERTY(quendal::LearnEnvironment *learn READ learn CONSTANT FINAL)
    // The learning language's code: "de", "en" or "fa".
    Q_PROPERTY(QString learnLanguage READ learnLanguage CONSTANT FINAL)

public:
    struct Services {
        VocabularyStore &vocabulary;
        LearningStore &learning;
        WordListStore &wordList;
        RecordingStore &recordings;
        WordProgressStore &wordProgress;
        CustomRoadStore &customRoads;
        ContentStore &content;
        SentenceLibrary &sentences;
        ModelStore &models;
        // The package's reference library; none while the package has none.
        ReferenceLibrary *references;
        // The package's speech models; none while the package has none.
        SpeechModels *speech;
        Readiness &readiness;
        AudioDevices &devices;
        // The learner's speaking and listening settings, shared by every screen.
        SpeechSettings &speechSettings;
        // The word bank's pronunciations (the drill's reference voice).
        RoadCatalog &catalog;
        SyllableSource &syllables;
        LearnerSettings learner;
        // The settings store the tabs' choices and the launch keys are read from.
        AppSettings &settings;
        // Which launch keys have opened their screen in this run.
        LaunchHooks &launch;
        LearnEnvironment &learn;
    };

    explicit WordsEnvironment(Services services, QObject *parent = nullptr);

    WordsStores *stores() { return &m_stores; }
    WordProgressStore *wordProgress() const { return &m_services.wordProgress; }
    CustomRoadStore &customRoads() const { return m_services.customRoads; }
    WordListStore &wordList() const { return m_services.wordList; }
    RecordingStore &recordings() const { return m_services.recordings; }
    ModelStore &models() const { return m_services.models; }
    ReferenceLibrary *references() const { return m_services.references; }
    SpeechModels *speech() const { return m_services.speech; }
    Readiness &readiness() const { return m_services.readiness; }
    AudioDevices &devices() const { return m_services.devices; }
    SpeechSettings &speechSettings() const { return m_services.speechSettings; }
    RoadCatalog &catalog() const { return m_services.catalog; }
    SyllableSource &syllables() const { return m_services.syllables; }
    const LearnerSettings &learner() const { return m_services.learner; }
    AppSettings &settings() const { return m_services.settings; }
    QString learnLanguage() const { return m_services.learner.language().rawValue(); }
    LaunchHooks &launch() const { return m_services.launch; }
    LearnEnvironment *learn() const { return &m_services.learn; }

private:
    Services m_services;
    WordsStores m_stores;
};

} // namespace quendal
