/*
 * Feeds effects and ambience through one mixer, which the audio output calls for samples at the
 * effect rate. Both kinds of sound are loaded on first use and kept, and reach the mixer after
 * startEngine() has succeeded. Ambience alternates between two players: the new loop starts silent
 * on one, and a repeating job moves both volumes until the old one can stop.
 */
#include "app/road/scene/GameSounds.h"

#include <chrono>

#include "app/foundation/log/Diagnostics.h"
#include "app/road/scene/SoundAsset.h"
#include "core/road/GameSoundSynth.h"

namespace quendal {

namespace {
constexpr SoundPlayer kAmbiencePlayers[] = {SoundPlayer::ambienceA, SoundPlayer::ambienceB};
} // namespace

// A fade under way: where each ambience player started and where it goes.
struct GameSounds::Fade {
    // fadeStep() divides by this, so it must not be 0.
    int steps = 1;
    int done = 0;
    float start[2] = {0, 0};
    float target[2] = {0, 0};
};

GameSounds::GameSounds(std::shared_ptr<AudioOutput> output, Scheduler &scheduler)
    : m_output(std::move(output)), m_scheduler(scheduler)
{
    for (SoundPlayer player : kAmbiencePlayers)
        m_mixer->setVolume(player, 0.0f);
}

GameSounds::~GameSounds()
{
    // The job calls back into this object, so it has to end before the members go.
    m_fadeTask.cancel();
    // The output may outlive these sounds: it falls silent rather than render a dead mixer.
    if (m_output && m_output->isStarted())
        m_output->pause();
}

void GameSounds::play(Effect effect)
{
    if (!m_enabled)
        return;
    auto cached = m_cache.find(effect);
    if (cached == m_cache.end()) {
        Samples samples = loadBuffer(QString::fromStdString(effect.assetName()), kEffectRate);
        if (!samples)
            samples = synthesize(effect, kEffectRate);
        // A null result is kept as well, so an effect that could not be made is not tried again at
        // the next call.
        cached = m_cache.emplace(effect, std::move(samples)).first;
    }
    // The samples are tested first: a missing sound does not start the output.
    if (cached->second && startEngine())
        m_mixer->play(SoundPlayer::effects, cached->second);
}

bool GameSounds::startEngine()
{
    // Resumes an output that is started but paused. A different rate or a failed resume falls
    // through to a fresh start below.
    if (m_output && m_output->isStarted() && m_output->sampleRate() == kEffectRate
        && (m_output->isRunning() || m_output->resume()))
        return true;
    // The output may keep the callback longer than this object lives. Locking keeps the mixer
    // alive for one render call; once it is gone, the buffer is filled with zeros.
    std::weak_ptr<SoundMixer> weak = m_mixer;
    const bool started = m_output && m_output->start(kEffectRate, [weak](float *out, int frames) {
        if (const auto mixer = weak.lock())
            mixer->render(out, frames);
        else
            std::fill_n(out, frames, 0.0f);
    });
    if (!started) {
        Diagnostics::writeLine(QStringLiteral("sounds: engine start failed: ")
                               + (m_output ? QStringLiteral("the audio output did not start")
                                           : QStringLiteral("no audio output")));
    }
    return started;
}

void GameSounds::stop()
{
    m_mixer->stop(SoundPlayer::effects);
    // A fade left running would write its volumes over the zeros set below.
    m_fadeTask.cancel();
    m_fade.reset();
    for (SoundPlayer player : kAmbiencePlayers) {
        m_mixer->stop(player);
        m_mixer->setVolume(player, 0.0f);
    }
    // Without this, playAmbience() with the same name would return early and stay silent.
    m_currentLoop.reset();
    m_activeAmbience.reset();
}

void GameSounds::playAmbience(const QString &name)
{
    if (m_currentLoop == name || !m_ambienceEnabled)
        return;
    auto loop = m_loops.find(name);
    if (loop == m_loops.end()) {
        Samples samples = loadBuffer(name, kAmbienceRate);
        if (!samples)
            return; // no file, no ambience: nothing is made up for it
        loop = m_loops.emplace(name, std::move(samples)).first;
    }
    if (!startEngine())
        return;
    // Recorded after the output has started, so a failed start can be tried again with the same
    // name.
    m_currentLoop = name;
    // With no active player the comparison is false and ambienceA is taken; the next loop gets
    // ambienceB, then ambienceA again.
    const SoundPlayer target = m_activeAmbience == SoundPlayer::ambienceA ? SoundPlayer::ambienceB : SoundPlayer::ambienceA;
    // This player may still be fading out from the previous change, so it is stopped and set to 0,
    // from where the new fade begins.
    m_mixer->stop(target);
    m_mixer->setVolume(target, 0.0f);
    // 22050 / 44100 = 0.5, which lets a loop stored at half the output's rate keep its pitch.
    m_mixer->play(target, loop->second, static_cast<double>(kAmbienceRate) / kEffectRate, true);
    // Set before the fade, which chooses the player to raise by it.
    m_activeAmbience = target;
    fadeAmbience(kCrossfadeSeconds);
}

void GameSounds::fadeAmbience(double seconds)
{
    m_fadeTask.cancel();
    auto fade = std::make_unique<Fade>();
    // At an ambience level of 0.5 the target is 0.5 × 0.55 = 0.275.
    const float level = m_ambienceEnabled ? m_ambienceLevel * kAmbienceScale : 0.0f;
    for (int k = 0; k < 2; ++k) {
        fade->start[k] = m_mixer->volume(kAmbiencePlayers[k]);
        fade->target[k] = m_activeAmbience == kAmbiencePlayers[k] ? level : 0.0f;
    }
    fade->steps = GameSoundSynth::fadeSteps(seconds);
    m_fade = std::move(fade);
    // The job's handle is ours: when these sounds go, the fade goes with them.
    m_fadeTask = m_scheduler.every(std::chrono::milliseconds(20), [this] { fadeStep(); });
}

void GameSounds::fadeStep()
{
    if (!m_fade)
        return;
    Fade &fade = *m_fade;
    // Counting first makes the last step land on the target. From 0.55 to 0 in 4 steps, the first
    // gives 0.4125 and the fourth, with done equal to steps, gives 0.
    ++fade.done;
    for (int k = 0; k < 2; ++k) {
        const float value = fade.start[k] + (fade.target[k] - fade.start[k]) * static_cast<float>(fade.done)
                                                / static_cast<float>(fade.steps);
        m_mixer->setVolume(kAmbiencePlayers[k], value);
    }
    if (fade.done < fade.steps)
        return;
    m_fadeTask.cancel();
    // Ends the life of `fade`, so it must not be used below.
    m_fade.reset();
    for (SoundPlayer player : kAmbiencePlayers) {
        // With no active player both differ from it and both stop.
        if (player != m_activeAmbience)
            m_mixer->stop(player);
    }
}

GameSounds::Samples GameSounds::loadBuffer(const QString &name, int sampleRate)
{
    return SoundAsset::load(name, sampleRate);
}

GameSounds::Samples GameSounds::synthesize(Effect effect, int sampleRate)
{
    auto samples = GameSoundSynth::synthesize(effect, sampleRate);
    // Callers test the pointer and not the size, so an empty result becomes null.
    if (samples.empty())
        return nullptr;
    return std::make_shared<const std::vector<float>>(std::move(samples));
}

} // namespace quendal
