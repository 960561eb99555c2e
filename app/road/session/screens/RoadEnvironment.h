#pragma once
// What the road's play screen works with, made by the service container from its members and
// handed to every screen that opens a road. Made from references: an environment with a store
// missing cannot be built. The session maker, scheduler and clock have the app's defaults; tests
// replace them with fakes in virtual time. Lives as long as its container; UI thread only.
//
//   RoadGameView { env: app.road; level: … }
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/speech/turn/LessonModels.h"
#include "app/package/Readiness.h"
#include "core/road/RoadLevel.h"

namespace quendal {

class AppSettings;
class AudioDevices;
class CustomRoadStore;
class Haptics;
class LearningStore;
class ModelStore;
class RecordingStore;
class RoadCatalog;
class RoadSession;
class RoadSettings;
class SpeechSettings;
class SyllableSource;
class VocabularyStore;
class WordListStore;
class WordProgressStore;

class RoadEnvironment final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service container")
    Q_PROPERTY(quendal::Readiness *readiness READ readinessObject CONSTANT FINAL)
    // The code of the container's learning language ("de", "en", "fa").
    Q_PROPERTY(QString learnLanguage READ learnLanguageCode CONSTANT FINAL)
    // The settings store, for the road's views QML makes.
    Q_PROPERTY(QObject *settings READ settingsObject CONSTANT FINAL)

public:
    using MakeSession = std::function<std::unique_ptr<RoadSession>(const RoadLevel &level)>;
    using CheckPackage = std::function<void(ModelStore &models, std::function<void()> done)>;

    struct Services {
        RecordingStore &recordings;
        ModelStore &models;
        WordListStore &wordList;
        RoadCatalog &catalog;
        WordProgressStore &wordProgress;
        VocabularyStore &vocabulary;
        LearningStore &learning;
        CustomRoadStore &customRoads;
        Readiness &readiness;
        // The container's devices: the sessions' microphone, output and voices.
        AudioDevices &devices;
        // The learner's speaking and listening settings, shared by every screen.
        SpeechSettings &speechSettings;
        // The road's sound effects, ambience and sign translations.
        RoadSettings &roadSettings;
        // The touch feedback of an opened or blocked gate and the finish.
        Haptics &haptics;
        // The settings store: the roads' progress and the driver the scene shows.
        AppSettings &settings;
        // The speech models and the reference library of the package (none while it has none).
        LessonModels package;
        // Written syllables for the drill panel; none: the phones' letters.
        SyllableSource *syllables = nullptr;
    };

    // Each part left empty is the app's: sessions on the environment's devices, AppTime's
    // scheduler and clock.
    struct Devices {
        MakeSession makeSession;
        std::shared_ptr<Scheduler> scheduler;
        std::shared_ptr<const Clock> clock;
        // The package check a screen waits for; empty: ModelStore::check.
        CheckPackage checkPackage;
    };

    explicit RoadEnvironment(Services services, Devices devices = {}, QObject *parent = nullptr);
    ~RoadEnvironment() override;

    const Services &services() const { return m_services; }
    Scheduler &scheduler() const;
    const Clock &clock() const;
    // A new session of `level`, idle and not configured.
    std::unique_ptr<RoadSession> makeSession(const RoadLevel &level) const;
    // Runs the package check; `done` follows when it has ended.
    void checkPackage(std::function<void()> done) const;
    // The road a stored road id names, built afresh; none for an id that names no road.
    std::optional<RoadLevel> level(const QString &roadId) const;

    Readiness *readinessObject() const { return &m_services.readiness; }
    // The container's learning language.
    LearnLanguage language() const { return m_services.readiness.language(); }
    QString learnLanguageCode() const { return language().rawValue(); }
    QObject *settingsObject() const;

private:
    Services m_services;
    Devices m_devices;
};

} // namespace quendal
