#pragma once
// The render side of the road's sounds: an effects player and two looping ambience players,
// each with its own volume, summed under one main volume. The user-interface thread schedules
// and sets volumes; the output's audio thread renders; one short lock guards both. Ambience
// buffers may be at a lower rate than the output: they are read at a fractional step with
// linear interpolation. Plain C++: no Qt, no clock.
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace quendal {

enum class SoundPlayer { effects, ambienceA, ambienceB };

class SoundMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;

    static constexpr float kMainVolume = 0.7f;

    // Plays `samples` on `player` from their start, cutting off what it played; `step` is
    // source samples per output frame; `loop` plays them without end.
    void play(SoundPlayer player, Samples samples, double step = 1.0, bool loop = false);
    // Silences the player and forgets its samples; its volume stays.
    void stop(SoundPlayer player);
    void setVolume(SoundPlayer player, float volume);
    float volume(SoundPlayer player) const;
    // Has samples to render (a loop always has).
    bool isPlaying(SoundPlayer player) const;

    // Audio thread: writes `frames` frames of the mix.
    void render(float *out, int frames);

private:
    struct Voice {
        Samples samples;
        double position = 0;
        double step = 1.0;
        bool loop = false;
        float volume = 1.0f;
    };
    static void addVoice(Voice &voice, float *out, int frames);

    mutable std::mutex m_mutex;
    std::array<Voice, 3> m_voices{Voice{}, Voice{{}, 0, 1.0, false, 0.0f}, Voice{{}, 0, 1.0, false, 0.0f}};
};

} // namespace quendal
