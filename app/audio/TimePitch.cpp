/*
 * Pulls sound on demand: at a changed rate, render() hands 512-frame chunks of the source to
 * SoundTouch and collects stretched frames until the output is full or the source runs dry. At
 * rate 1 the source writes straight into the output. m_stretching carries over between calls
 * whether the stretcher is in use, and m_flushed whether its tail was already pushed out since the
 * last input.
 */
#include "app/audio/TimePitch.h"

#include <array>

#include <soundtouch/SoundTouch.h>

namespace quendal {

TimePitch::TimePitch(int sampleRate) : m_stretch(std::make_unique<soundtouch::SoundTouch>())
{
    m_stretch->setChannels(1);
    // A rate of zero or less becomes 16000, so the stretcher gets a positive one.
    m_stretch->setSampleRate(static_cast<unsigned>(sampleRate > 0 ? sampleRate : 16000));
}

TimePitch::~TimePitch() = default;

void TimePitch::reset()
{
    m_stretch->clear();
    m_stretching = false;
    m_flushed = false;
}

int TimePitch::render(float *out, int frames, const Source &source)
{
    if (m_rate == 1.0f) {
        // Sound still inside the stretcher from a rate change plays out first.
        int written = m_stretching ? static_cast<int>(m_stretch->receiveSamples(out, static_cast<unsigned>(frames))) : 0;
        // If 512 frames are wanted and the stretcher gives 200, the source fills the other 312
        // from out + 200.
        if (written < frames) {
            m_stretching = false;
            m_stretch->clear();
            written += source(out + written, frames - written);
        }
        return written;
    }
    if (!m_stretching) {
        m_stretch->clear();
        m_stretching = true;
        m_flushed = false;
    }
    m_stretch->setTempo(m_rate);
    int written = 0;
    std::array<float, 512> chunk{};
    while (written < frames) {
        written += static_cast<int>(m_stretch->receiveSamples(out + written, static_cast<unsigned>(frames - written)));
        if (written >= frames)
            break;
        const int got = source(chunk.data(), static_cast<int>(chunk.size()));
        if (got > 0) {
            m_flushed = false;
            m_stretch->putSamples(chunk.data(), static_cast<unsigned>(got));
            // One chunk may yield no output yet, so the loop asks the stretcher again before
            // judging.
            continue;
        }
        // The source ran dry: push out the stretcher's tail once, then wait for more.
        if (m_flushed || m_stretch->numUnprocessedSamples() + m_stretch->numSamples() == 0)
            break;
        m_stretch->flush();
        m_flushed = true;
    }
    return written;
}

} // namespace quendal
