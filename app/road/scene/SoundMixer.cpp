/*
 * Sums the players' voices into a block of one float per frame, then scales it by the main volume.
 * Control calls and rendering take the same mutex, so a change lands between blocks, not inside
 * one. A voice plays while its samples pointer is set; stopping it or running off the end of a
 * one-shot clears the pointer.
 */
#include "app/road/scene/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace quendal {

namespace {
std::size_t index(SoundPlayer player) { return static_cast<std::size_t>(player); }
} // namespace

void SoundMixer::play(SoundPlayer player, Samples samples, double step, bool loop)
{
    std::lock_guard lock(m_mutex);
    Voice &voice = m_voices[index(player)];
    // An empty buffer is stored as null, so addVoice can index and wrap without meeting a size of
    // zero.
    voice.samples = samples && !samples->empty() ? std::move(samples) : nullptr;
    voice.position = 0;
    voice.step = step > 0 ? step : 1.0;
    voice.loop = loop;
}

void SoundMixer::stop(SoundPlayer player)
{
    std::lock_guard lock(m_mutex);
    m_voices[index(player)].samples.reset();
}

void SoundMixer::setVolume(SoundPlayer player, float volume)
{
    std::lock_guard lock(m_mutex);
    m_voices[index(player)].volume = volume;
}

float SoundMixer::volume(SoundPlayer player) const
{
    std::lock_guard lock(m_mutex);
    return m_voices[index(player)].volume;
}

bool SoundMixer::isPlaying(SoundPlayer player) const
{
    std::lock_guard lock(m_mutex);
    return m_voices[index(player)].samples != nullptr;
}

void SoundMixer::render(float *out, int frames)
{
    std::fill_n(out, frames, 0.0f);
    std::lock_guard lock(m_mutex);
    for (Voice &voice : m_voices)
        addVoice(voice, out, frames);
    for (int i = 0; i < frames; ++i)
        out[i] *= kMainVolume;
}

void SoundMixer::addVoice(Voice &voice, float *out, int frames)
{
    if (!voice.samples)
        return;
    const std::vector<float> &s = *voice.samples;
    const auto size = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= size) {
            if (!voice.loop) {
                voice.samples.reset();
                return;
            }
            // Keeps the overshoot, so the loop stays in step: with 100 samples, position 101.5
            // wraps to 1.5.
            voice.position = std::fmod(voice.position, size);
        }
        const auto at = static_cast<std::size_t>(voice.position);
        const auto frac = static_cast<float>(voice.position - static_cast<double>(at));
        float value = s[at];
        if (frac > 0) {
            // The next sample, across the loop's seam; a one-shot fades to silence past its end.
            const float next = at + 1 < s.size() ? s[at + 1] : (voice.loop ? s[0] : 0.0f);
            // Linear interpolation: between 0.2 and 0.6 at fraction 0.25 the value is 0.3.
            value += (next - value) * frac;
        }
        out[i] += value * voice.volume;
        // The position stays in the voice, so the next block continues where this one ended.
        voice.position += voice.step;
    }
}

} // namespace quendal
