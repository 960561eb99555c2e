#pragma once
// What the race screens work with, made by the service container from its members and handed
// on by the Play tab: the stores the race builder reads, the devices and the package the
// speaking stations listen with, the sentence clips and the word bank the prompts are voiced
// from, the learner's settings, and how a round is made. Made from references: an environment with a store missing
// cannot be built. The round maker, clock, scheduler and seed have the app's defaults; tests
// replace them with fakes in virtual time. Lives as long as its container; UI thread only.
//
//   RaceSetupView { env: playEnv.race }
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/exercises/SentenceClips.h"
#include "app/foundation/settings/LearnerSettings.h"
#include "app/foundation/time/Clock.h"
#include "app/foundation/time/Scheduler.h"
#include "app/speech/turn/LessonModels.h"
#include "app/package/Readiness.h"
#include "app/race/client/RaceSocket.h"
#include "app/race/session/RaceGame.h"
#include "app/race/session/RaceOnline.h"
#include "core/race/RaceDefinition.h"

namespace quendal {

class AppSettings;
class AudioDevices;
class Clipboard;
class ContentStore;
class LaunchHooks;
class LessonMic;
class ModelStore;
class RaceClient;
class RoadCatalog;
class SpeechSettings;
class UrlOpener;
class VocabularyStore;

class RaceEnvironment final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the service container")
    Q_PROPERTY(quendal::Readiness *readiness READ readiness CONSTANT FINAL)
    Q_PROPERTY(QObject *modelStore READ modelStoreObject CONSTANT FINAL)

public:
    // One round as the screen holds it: the session and the microphone session its speaking
    // stations listen with (none when its sound side has no microphone of the app's).
    struct Round {
        std::unique_ptr<RaceGame> game;
        LessonMic *mic = nullptr;
    };
    using MakeRound = std::function<Round(const RaceDefinition &, std::optional<RaceOnline>)>;
    using Build = std::function<std::optional<RaceDefinition>(CEFRLevel, std::int64_t, RaceMode, RaceFocus)>;

    struct Services {
        VocabularyStore &vocabulary;
        ContentStore &content;
        ModelStore &models;
        Readiness &readiness;
        // The container's devices: each round's microphone and the system voices.
        AudioDevices &devices;
        // The learner's speaking and listening settings, shared by every screen.
        SpeechSettings &speechSettings;
        // Which launch keys this run of the app has taken.
        LaunchHooks &launch;
        // The speech models and the reference library of the package (none while it has none).
        LessonModels package;
        SentenceClips clips;
        // The word bank's IPA; may be null.
        const RoadCatalog *catalog = nullptr;
        LearnerSettings learner;
        // The settings store the race choices, identity and ghost times are kept in.
        AppSettings &settings;
    };

    // Each part left empty is the app's.
    struct Devices {
        MakeRound makeRound;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<Scheduler> scheduler;
        // Seeds the builder's and each round's draws; empty: the system's random source.
        std::function<std::uint64_t()> seed;
        // Builds the races; empty: from the course content.
        Build build;
        // The lobby's and matchmaking's connections (QWebSocket), the room code's copy and share.
        RaceSocketFactory sockets;
        std::shared_ptr<Clipboard> clipboard;
        std::shared_ptr<UrlOpener> opener;
    };

    explicit RaceEnvironment(Services services, Devices devices = {}, QObject *parent = nullptr);
    ~RaceEnvironment() override;

    const Services &services() const { return m_services; }
    const std::shared_ptr<const Clock> &clock() const { return m_clock; }
    const std::shared_ptr<Scheduler> &scheduler() const { return m_scheduler; }
    Readiness *readiness() const { return &m_services.readiness; }

    // A race of the course content; none when the content cannot fill it.
    std::optional<RaceDefinition> build(CEFRLevel level, std::int64_t count, RaceMode mode, RaceFocus focus) const;
    // A new round, not started: on the app's scene, sound and microphone unless a maker is given.
    Round makeRound(const RaceDefinition &definition, std::optional<RaceOnline> online) const;
    // A new, idle race client on this environment's clock, scheduler and sockets, as the learner
    // with the stored race token and country, racing in the container's language.
    std::unique_ptr<RaceClient> makeClient() const;
    Clipboard &clipboard() const;
    UrlOpener &opener() const;

private:
    QObject *modelStoreObject() const;
    std::uint64_t seed() const;
    Round appRound(const RaceDefinition &definition, std::optional<RaceOnline> online) const;

    Services m_services;
    Devices m_devices;
    std::shared_ptr<const Clock> m_clock;
    std::shared_ptr<Scheduler> m_scheduler;
};

} // namespace quendal
