#pragma once
// What the Play tab and the screens it opens work with, made by the service container from its
// members and handed to the tab's root. Made from references: an environment with a store
// missing cannot be built. Lives as long as its container; UI thread only.
//
//   PlayTabView { env: environments.play }
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/exercises/SentenceClips.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/package/Readiness.h"
#include "app/race/screens/RaceEnvironment.h"

namespace quendal {

class AppSettings;
class ContentStore;
class Haptics;
class LearningStore;
class ModelStore;
class ReferenceLibrary;
class SpeechSettings;
class VocabularyStore;
class VoiceCatalog;

class PlayEnvironment final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service container")
    Q_PROPERTY(quendal::Readiness *readiness READ readiness CONSTANT FINAL)
    Q_PROPERTY(quendal::RaceEnvironment *race READ race CONSTANT FINAL)

public:
    struct Services {
        VocabularyStore &vocabulary;
        ContentStore &content;
        LearningStore &learning;
        ModelStore &models;
        // The package's reference library; none while the package has none.
        ReferenceLibrary *references;
        Readiness &readiness;
        // The recorded sentence clips.
        SentenceClips clips;
        // The installed system voices.
        std::shared_ptr<VoiceCatalog> voices;
        // The learner's speaking and listening settings, shared by every screen.
        SpeechSettings &speechSettings;
        // The touch feedback of a right and a wrong answer.
        Haptics &haptics;
        LearnerSettings learner;
        // The settings store the race card's choices are kept in.
        AppSettings &settings;
        // Empty: the app's.
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
        // Seeds the random draws of each run; empty: the system's random source.
        std::function<std::uint64_t()> seed;
    };

    explicit PlayEnvironment(Services services, QObject *parent = nullptr);

    VocabularyStore &vocabulary() const { return m_services.vocabulary; }
    ContentStore &content() const { return m_services.content; }
    LearningStore &learning() const { return m_services.learning; }
    ModelStore &models() const { return m_services.models; }
    ReferenceLibrary *references() const { return m_services.references; }
    Readiness *readiness() const { return &m_services.readiness; }
    const SentenceClips &clips() const { return m_services.clips; }
    const std::shared_ptr<VoiceCatalog> &voices() const { return m_services.voices; }
    SpeechSettings &speechSettings() const { return m_services.speechSettings; }
    Haptics &haptics() const { return m_services.haptics; }
    const LearnerSettings &learner() const { return m_services.learner; }
    AppSettings &settings() const { return m_services.settings; }
    const std::shared_ptr<const Clock> &clock() const { return m_clock; }
    const std::shared_ptr<Scheduler> &scheduler() const { return m_scheduler; }
    // A fresh seed for one run.
    std::uint64_t seed() const;

    // ---- The race screens the tab opens: their environment, given by the container once it is
    // made (none until then).
    RaceEnvironment *race() const { return m_race; }
    void setRace(RaceEnvironment *race) { m_race = race; }

private:
    Services m_services;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<Scheduler> m_scheduler;
    RaceEnvironment *m_race = nullptr;
};

} // namespace quendal
