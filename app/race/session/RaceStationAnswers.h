#pragma once
// The answers at the own car's station: the tap block, a tapped option judged by the engine, the
// feedback of each verdict (touch, effect, mistake marks, the room's "mistake"), and the decided
// station's continuation — its voiced resolution, the five-second stop after a failed one — until
// the station counts as passed.
#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "app/foundation/time/Clock.h"
#include "app/race/session/RaceAudio.h"
#include "app/race/session/RaceRacers.h"
#include "app/race/session/RaceRoundTasks.h"
#include "app/race/session/RaceSceneTarget.h"
#include "app/race/session/RaceStationVoice.h"
#include "core/race/RaceDefinition.h"
#include "core/race/RaceEngine.h"
#include "core/race/RaceMessage.h"
#include "core/race/RaceSounds.h"

namespace quendal {

class RaceStationAnswers : public QObject {
    Q_OBJECT

public:
    // What an answer changes and tells beyond the scene and the microphone.
    struct Hooks {
        // Changes the round's engine (the round notifies its observers).
        std::function<void(const std::function<void(RaceEngine &)> &)> changeEngine;
        // The station at the own progress; none past the last.
        std::function<std::optional<RaceStation>()> currentStation;
        // Seconds on the race clock.
        std::function<double()> raceClock;
        std::function<void(RaceSoundEffect)> play;
        // Touch feedback: success or error.
        std::function<void(bool success)> haptic;
        // A message for the room (the round drops it in practice).
        std::function<void(const RaceMessage &)> send;
        // The engine counted the station: the round reports it and drives on or finishes.
        std::function<void()> passed;
    };

    RaceStationAnswers(const RaceRacers &racers, std::shared_ptr<RaceSceneTarget> scene,
                       std::shared_ptr<RaceAudio> audio, std::shared_ptr<const Clock> clock, RaceRoundTasks &tasks,
                       RaceStationVoice &voice, Hooks hooks, QObject *parent = nullptr);

    // 5 … 1 during a stop, else 0.
    int penaltyRemaining() const { return m_penaltyRemaining; }
    // Taps before this instant are ignored.
    Instant tapBlockedUntil() const { return m_tapBlockedUntil; }
    // Ignores taps until further notice (the app went inactive).
    void blockTaps();
    // Ignores taps for `seconds` from now.
    void blockTapsFor(double seconds);

    // A tapped option of the current station.
    void pick(int option);
    // Reacts to the engine's verdict.
    void settle(RaceEngine::Answer answer);
    // The station is decided: voices it, stops after a failed one, then the station is passed.
    void resolve(bool correct);

signals:
    void penaltyRemainingChanged();
    void tapBlockedUntilChanged();

private:
    using Task = RaceRoundTasks::Task;

    void afterResolution(const Task &task, bool correct);
    void penaltyTick(const Task &task, int remaining);
    void showOwnMarks();
    void setPenaltyRemaining(int value);
    void setTapBlockedUntil(Instant value);

    const RaceRacers &m_racers;
    std::shared_ptr<RaceSceneTarget> m_scene;
    std::shared_ptr<RaceAudio> m_audio;
    std::shared_ptr<const Clock> m_clock;
    RaceRoundTasks &m_tasks;
    RaceStationVoice &m_voice;
    Hooks m_hooks;
    int m_penaltyRemaining = 0;
    Instant m_tapBlockedUntil;
};

} // namespace quendal
