#pragma once
// The microphone at a speaking station: the prompt said, then listening for the word; the
// verdict handed to the engine, listening again after a first wrong take; a skip, which fails
// the station; and listening again when the app comes back while the station is open.
#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "app/race/session/RaceAudio.h"
#include "app/race/session/RaceRacers.h"
#include "app/race/session/RaceRoundTasks.h"
#include "app/speech/SpeakOutcome.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RaceEngine.h"

namespace quendal {

class RaceSpeakingStation : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        // Changes the round's engine (the round notifies its observers).
        std::function<void(const std::function<void(RaceEngine &)> &)> changeEngine;
        // The station at the own progress; none past the last.
        std::function<std::optional<RaceStation>()> currentStation;
        // The engine's verdict on a take or a skip.
        std::function<void(RaceEngine::Answer)> settle;
    };

    RaceSpeakingStation(const RaceRacers &racers, std::shared_ptr<RaceAudio> audio, RaceRoundTasks &tasks,
                        Hooks hooks, QObject *parent = nullptr);

    // The station's prompt on arrival (a fresh microphone), or `again` from the listen button
    // (the running take stopped first).
    void prompt(const RaceStation &station, bool again);
    // Says the prompt, then listens for the station's word.
    void listen(const RaceStation &station);
    // The outcome of a take at the current station.
    void heard(const SpeakOutcome &outcome);
    // Gives up the current station: it fails at once.
    void skip();
    // The app is active again: listens again a moment later unless a take still runs.
    void listenAfterReturn();

private:
    bool atSpeakingTask(const std::optional<RaceStation> &station) const;

    const RaceRacers &m_racers;
    std::shared_ptr<RaceAudio> m_audio;
    RaceRoundTasks &m_tasks;
    Hooks m_hooks;
};

} // namespace quendal
