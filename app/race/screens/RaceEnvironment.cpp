/*
 * Supplies the race screens with what a round needs, from the app's services or from replacements
 * given in the devices. build() makes the definition, makeRound() turns it and the optional online
 * part into a game with its microphone, and makeClient() makes a race client with the stored
 * identity. Replacements are looked up when they are used, except clock and scheduler, which are
 * fixed at construction. The services refer to objects owned elsewhere, which must outlive the
 * environment.
 */
#include "app/race/screens/RaceEnvironment.h"

#include <QRandomGenerator>

#include "app/audio/AudioDevices.h"
#include "app/foundation/devices/Clipboard.h"
#include "app/foundation/devices/UrlOpener.h"
#include "app/foundation/time/AppTime.h"
#include "app/package/IdleTimeout.h"
#include "app/package/ModelStore.h"
#include "app/package/model/ModelWorker.h"
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceContentSource.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/scene/RaceArt.h"
#include "app/race/scene/RaceTrackScene.h"
#include "app/race/session/RaceGame.h"
#include "app/race/session/RaceLessonAudio.h"

namespace quendal {

// The initialisers read m_devices, not the parameter, which has been moved from by then; that
// relies on m_devices being declared before m_clock and m_scheduler.
RaceEnvironment::RaceEnvironment(Services services, Devices devices, QObject *parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_devices(std::move(devices)),
      // The app's clock lives for the whole process: held without ownership.
      m_clock(m_devices.clock ? m_devices.clock
                              : AppTime::sharedClock()),
      m_scheduler(schedulerOrDefault(m_devices.scheduler))
{
}

RaceEnvironment::~RaceEnvironment() = default;

QObject *RaceEnvironment::modelStoreObject() const { return &m_services.models; }

std::uint64_t RaceEnvironment::seed() const
{
    // A fresh random number for each call, unless the devices bring a seed source of their own.
    return m_devices.seed ? m_devices.seed() : QRandomGenerator::system()->generate64();
}

std::optional<RaceDefinition> RaceEnvironment::build(CEFRLevel level, std::int64_t count, RaceMode mode,
                                                     RaceFocus focus) const
{
    // A given builder replaces the whole step; no seed is drawn then.
    if (m_devices.build)
        return m_devices.build(level, count, mode, focus);
    SeededGenerator random(seed());
    return buildRace(level, count, mode, focus, m_services.vocabulary, m_services.content, random);
}

RaceEnvironment::Round RaceEnvironment::makeRound(const RaceDefinition &definition,
                                                  std::optional<RaceOnline> online) const
{
    if (m_devices.makeRound)
        return m_devices.makeRound(definition, std::move(online));
    return appRound(definition, std::move(online));
}

std::unique_ptr<RaceClient> RaceEnvironment::makeClient() const
{
    // Read from the settings at each call, so a client made after the token was replaced starts
    // with the new one.
    const RaceIdentity stored(m_services.settings);
    RaceClient::Identity identity{stored.storedToken(), stored.storedCountry(), m_services.learner.language()};
    return std::make_unique<RaceClient>(*m_scheduler, *m_clock,
                                        m_devices.sockets ? m_devices.sockets : RaceSocketFactory(makeWebRaceSocket),
                                        m_services.settings, std::move(identity));
}

Clipboard &RaceEnvironment::clipboard() const
{
    return m_devices.clipboard ? *m_devices.clipboard : *Clipboard::system();
}

UrlOpener &RaceEnvironment::opener() const { return m_devices.opener ? *m_devices.opener : *UrlOpener::system(); }

RaceEnvironment::Round RaceEnvironment::appRound(const RaceDefinition &definition,
                                                 std::optional<RaceOnline> online) const
{
    // The same voice services go to the microphone and the lesson audio, so both run on one clock
    // and scheduler.
    WordVoice::Services voice{m_services.devices.voices(), m_clock, m_scheduler};
    LessonMic::Services mic{.check = {.clock = m_clock,
                                      .scheduler = m_scheduler,
                                      .worker = ModelWorker::queue(),
                                      .microphone = m_services.devices},
                            .voice = voice,
                            .speech = m_services.speechSettings};
    auto audio = std::make_shared<RaceLessonAudio>(mic, voice, m_services.package, m_services.clips,
                                                   m_services.catalog);
    RaceGame::Services s{.clock = m_clock,
                         .scheduler = m_scheduler,
                         .scene = std::make_shared<RaceTrackScene>(RaceArt::shared(), seed()),
                         .audio = audio,
                         .settings = m_services.settings};
    // The game has a generator apart from the scene's, so drawing confetti does not shift the
    // game's random choices.
    s.random = SeededGenerator(seed());
    s.languageSuffix = m_services.learner.language().suffix().toStdString();
    Round round;
    // A plain pointer into the audio object, which lives on through the game's services once this
    // function returns; it must not be used after the game is gone.
    round.mic = &audio->mic();
    round.game = std::make_unique<RaceGame>(definition, std::move(online), std::move(s));
    return round;
}

} // namespace quendal
