#pragma once
// What the Learn tab and the screens it opens work with (its home, lessons, units, reviews and
// exercises), made by the service container from its members and handed to the tab root. Made
// from references: an environment with a service missing cannot be built, so no screen finds one
// missing when a learner reaches it. Lives as long as its container; UI thread only.
//
//   WayTabView { env: view.learn }
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/audio/sentences/SentenceLibrary.h"
#include "app/foundation/content/ContentStore.h"
#include "app/foundation/content/VocabularyStore.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/lessons/LessonRoad.h"
#include "app/lessons/UnitRunnerBlocks.h"
#include "app/package/ModelStore.h"
#include "app/package/Readiness.h"

namespace quendal {

class AppSettings;
class AudioDevices;
class Clock;
class LaunchHooks;
class ReferenceLibrary;
class SpeechModels;
class SpeechSettings;
class SyllableSource;

class LearnEnvironment final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service container")
    Q_PROPERTY(quendal::VocabularyStore *vocabulary READ vocabulary CONSTANT FINAL)
    Q_PROPERTY(quendal::LearningStore *learning READ learning CONSTANT FINAL)
    Q_PROPERTY(quendal::ContentStore *content READ content CONSTANT FINAL)
    Q_PROPERTY(quendal::SentenceLibrary *sentences READ sentences CONSTANT FINAL)
    Q_PROPERTY(quendal::Readiness *readiness READ readiness CONSTANT FINAL)
    Q_PROPERTY(quendal::ModelStore *models READ models CONSTANT FINAL)
    Q_PROPERTY(quendal::RecordingStore *recordings READ recordings CONSTANT FINAL)
    // The settings store, for the screens QML makes.
    Q_PROPERTY(QObject *settings READ settingsObject CONSTANT FINAL)

public:
    struct Services {
        ContentStore &content;
        LearningStore &learning;
        VocabularyStore &vocabulary;
        // The package's example sentences.
        SentenceLibrary &sentences;
        // For the settings sheet the tab opens.
        RecordingStore &recordings;
        ModelStore &models;
        // The speech models loaded from the package and its reference library; none while the
        // package has none.
        SpeechModels *speech;
        ReferenceLibrary *references;
        Readiness &readiness;
        // The word bank's IPA of a word for the steps' voice; empty: none known.
        std::function<std::optional<QString>(const QString &)> ipa;
        SyllableSource &syllables;
        AudioDevices &devices;
        // The learner's speaking and listening settings, shared by every screen.
        SpeechSettings &speechSettings;
        LearnerSettings learner;
        // The settings store the screens read their own keys from.
        AppSettings &settings;
        // Which launch keys have opened their screen in this run.
        LaunchHooks &launch;
        // The drive step's road.
        LessonRoad::Make makeRoad;
        // The exercise blocks' screens.
        UnitBlockScreens screens;
        // Dates lessons, reviews, units and the home's due words; empty: the process clock, read
        // when used.
        std::shared_ptr<const Clock> clock;
    };

    explicit LearnEnvironment(Services services, QObject *parent = nullptr);

    const Services &services() const { return m_services; }
    VocabularyStore *vocabulary() const { return &m_services.vocabulary; }
    LearningStore *learning() const { return &m_services.learning; }
    ContentStore *content() const { return &m_services.content; }
    SentenceLibrary *sentences() const { return &m_services.sentences; }
    Readiness *readiness() const { return &m_services.readiness; }
    ModelStore *models() const { return &m_services.models; }
    RecordingStore *recordings() const { return &m_services.recordings; }
    const LearnerSettings &learner() const { return m_services.learner; }
    AppSettings &settings() const { return m_services.settings; }
    QObject *settingsObject() const;
    LaunchHooks &launch() const { return m_services.launch; }

private:
    Services m_services;
};

} // namespace quendal
