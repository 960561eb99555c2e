#pragma once
// The sound road's short effects and its looping zone ambience. One per road session, used on
// the user-interface thread. An effect plays from a built-in sound file when there is one, else
// synthesised; an ambience loop plays only from a file, and a new loop crossfades from the one
// that played. No call fails towards the caller: a missing sound is silence, and an output that
// will not start is logged and tried again by the next sound.
#include <map>
#include <memory>
#include <optional>

#include <QString>

#include "app/audio/AudioOutput.h"
#include "app/foundation/time/Scheduler.h"
#include "app/road/scene/SoundMixer.h"
#include "core/road/GameSoundEffect.h"

namespace quendal {

class GameSounds {
public:
    using Effect = GameSoundEffect;
    using Samples = SoundMixer::Samples;

    static constexpr int kEffectRate = 44100;
    static constexpr int kAmbienceRate = 22050;
    // The active ambience player's full volume, at an ambience level of 1.
    static constexpr float kAmbienceScale = 0.55f;
    static constexpr double kCrossfadeSeconds = 1.2;

    // Builds the players on an output of their own (they pause it when they go); the output is
    // not started until a sound needs it.
    GameSounds(std::shared_ptr<AudioOutput> output, Scheduler &scheduler);
    ~GameSounds();
    GameSounds(const GameSounds &) = delete;
    GameSounds &operator=(const GameSounds &) = delete;

    // Effects on (true at creation).
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }
    // Ambience on (false at creation); takes effect with the next fade or loop.
    bool ambienceEnabled() const { return m_ambienceEnabled; }
    void setAmbienceEnabled(bool on) { m_ambienceEnabled = on; }
    // 0 … 1 (0 at creation); takes effect with the next fade.
    float ambienceLevel() const { return m_ambienceLevel; }
    void setAmbienceLevel(float level) { m_ambienceLevel = level; }

    // Plays the effect at once, cutting off the effect that plays. Nothing while effects are
    // off (nothing is loaded either). Each effect is made once and kept.
    void play(Effect effect);
    // Starts the output unless it runs; false (and a log line) when it will not.
    bool startEngine();
    // Silences effects and ambience and forgets the current loop; the output keeps running and
    // made sounds stay kept.
    void stop();
    // Starts the named loop, crossfading over 1.2 s from the previous one. Nothing when that
    // loop plays already, ambience is off, or there is no usable file of that name.
    void playAmbience(const QString &name);
    // Takes the active ambience player to level × 0.55 (0 with ambience off) and the other to
    // 0, in steps of 20 ms; the other player stops after the last step. Cancels a running fade
    // and continues from the volumes it reached.
    void fadeAmbience(double seconds);

    // A built-in sound at `sampleRate`, or null.
    static Samples loadBuffer(const QString &name, int sampleRate);
    // The synthesised effect at `sampleRate`, or null when it cannot be made.
    static Samples synthesize(Effect effect, int sampleRate);

    // State, for the session's checks and tests.
    std::optional<QString> currentLoop() const { return m_currentLoop; }
    std::optional<SoundPlayer> activeAmbience() const { return m_activeAmbience; }
    float volume(SoundPlayer player) const { return m_mixer->volume(player); }
    bool isPlaying(SoundPlayer player) const { return m_mixer->isPlaying(player); }
    bool isCached(Effect effect) const { return m_cache.contains(effect); }

private:
    struct Fade;
    void fadeStep();

    std::shared_ptr<AudioOutput> m_output;
    Scheduler &m_scheduler;
    std::shared_ptr<SoundMixer> m_mixer = std::make_shared<SoundMixer>();
    bool m_enabled = true;
    bool m_ambienceEnabled = false;
    float m_ambienceLevel = 0;
    std::map<Effect, Samples> m_cache;
    std::map<QString, Samples> m_loops;
    std::optional<QString> m_currentLoop;
    std::optional<SoundPlayer> m_activeAmbience;
    std::unique_ptr<Fade> m_fade;
    ScheduledJob m_fadeTask;
};

} // namespace quendal
