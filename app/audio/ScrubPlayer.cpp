/*
 * Maps the calls of a drag onto a ScrubState that the output's render function reads. The first
 * scrub gets the output running, activates the state and starts a ticker that copies the head into
 * the position; later ones just move the target. endScrub deactivates the state at once but delays
 * the pause, leaving the render side time to fade.
 */
#include "app/audio/ScrubPlayer.h"

#include <algorithm>

#include "app/audio/PositionTicker.h"

namespace quendal {

ScrubPlayer::ScrubPlayer(std::shared_ptr<AudioOutput> output, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_output(std::move(output)), m_scheduler(scheduler)
{
}

ScrubPlayer::~ScrubPlayer()
{
    // The output is shared and its render function co-owns the state, so both can outlive the
    // player.
    if (m_output)
        m_output->pause();
}

void ScrubPlayer::setSamples(std::vector<float> samples)
{
    m_state->handOver(std::move(samples), !m_isScrubbing);
}

void ScrubPlayer::scrub(double seconds)
{
    // The take still sounding limits the finger until the render side swaps a new one in.
    const std::int64_t count = m_state->playLength();
    if (count == 0)
        return;
    double target = seconds * ScrubState::kSampleRate;
    // In a take of 16000 samples, 2 s asks for 32000 and is held at 15999, the last sample.
    target = std::min(target, static_cast<double>(count - 1));
    target = std::max(target, 0.0);
    m_state->setTarget(target);
    if (m_isScrubbing)
        return;
    // The platform's audio-session category has no counterpart here.
    if (!runEngine())
        return;
    m_state->setActive(true);
    setIsScrubbing(true);
    m_ticker = m_scheduler.every(kPositionTickInterval, [this] {
        setPosition(m_state->head() / ScrubState::kSampleRate);
    });
}

bool ScrubPlayer::runEngine()
{
    if (!m_output)
        return false;
    // An output already started at this rate keeps its render function and at most needs resuming.
    if (m_output->isStarted() && m_output->sampleRate() == ScrubState::kSampleRate)
        return m_output->isRunning() || m_output->resume();
    // The render function holds only the state, never the player.
    std::shared_ptr<ScrubState> state = m_state;
    return m_output->start(ScrubState::kSampleRate, [state](float *out, int frames) { state->render(out, frames); });
}

void ScrubPlayer::endScrub()
{
    if (!m_isScrubbing)
        return;
    m_state->setActive(false);
    setIsScrubbing(false);
    m_ticker.cancel();
    m_pause = m_scheduler.after(kPauseDelay, [this] {
        // A new drag does not cancel the waiting job, so the job itself checks for one.
        if (!m_isScrubbing && m_output)
            m_output->pause();
    });
}

void ScrubPlayer::setIsScrubbing(bool value)
{
    if (value == m_isScrubbing)
        return;
    m_isScrubbing = value;
    emit isScrubbingChanged();
}

void ScrubPlayer::setPosition(double value)
{
    if (value == m_position)
        return;
    m_position = value;
    emit positionChanged();
}

} // namespace quendal
