#pragma once
// What the Words and Progress tabs and the sheets and pages they open work with, made by the
// service container from its members and handed to each tab root. Made from references: an
// environment with a service missing cannot be built, so no screen finds one missing when a
// learner reaches it. Lives as long as its container; UI thread only.
//
//   WordsView { env: environments.words }
#include <memory>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "app/words/WordsStores.h"

namespace quendal {

class AudioDevices;
class CustomRoadStore;
class LaunchHooks;
class LearningStore;
class ModelStore;
class RecordingStore;
class ReferenceLibrary;
class Readiness;
class VocabularyStore;
class WordListStore;

class WordsEnvironment final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service container")
    Q_PROPERTY(quendal::WordsStores *stores READ stores CONSTANT FINAL)
    Q_PROPERTY(quendal::WordProgressStore *wordProgress READ wordProgress CONSTANT FINAL)

public:
    struct Services {
        VocabularyStore &vocabulary;
        LearningStore &learning;
        WordListStore &wordList;
        RecordingStore &recordings;
        WordProgressStore &wordProgress;
        CustomRoadStore &customRoads;
        ModelStore &models;
        // The package's reference library; none while the package has none.
        ReferenceLibrary *references;
        Readiness &readiness;
        AudioDevices &devices;
        LearnerSettings learner;
        // Which launch keys have opened their screen in this run.
        LaunchHooks &launch;
    };

    explicit WordsEnvironment(Services services, QObject *parent = nullptr);

    WordsStores *stores() { return &m_stores; }
    WordProgressStore *wordProgress() const { return &m_services.wordProgress; }
    CustomRoadStore &customRoads() const { return m_services.customRoads; }
    ReferenceLibrary *references() const { return m_services.references; }
    AudioDevices &devices() const { return m_services.devices; }
    const LearnerSettings &learner() const { return m_services.learner; }
    LaunchHooks &launch() const { return m_services.launch; }

private:
    Services m_services;
    WordsStores m_stores;
};

} // namespace quendal
