/*
 * Speaks a row of letters through a chain of scheduled waits: play() loads the row, sayNext() says
 * one item, waitForVoice() polls until the voice ends, and a pause leads back to sayNext(). m_wait
 * holds the chain's next link, so clearing it halts the row. finish() ends a row that ran through,
 * stop() one that is cut short.
 */
#include "app/freespeech/SpellingSequencer.h"

#include <algorithm>

#include "app/audio/voice/ReferenceSpeaker.h"

namespace quendal {

SpellingSequencer::SpellingSequencer(ReferenceSpeaker *speaker, Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_speaker(speaker), m_scheduler(scheduler)
{
}

QString SpellingSequencer::spoken(const Item &item) { return item.letter + QStringLiteral(" wie ") + item.word; }

void SpellingSequencer::stop()
{
    m_wait = ScheduledJob();
    m_items.clear();
    m_indices.clear();
    m_next = 0;
    if (m_speaker)
        m_speaker->stop();
    // An idle sequencer emits nothing, so repeated stops cause no needless updates.
    if (!m_playing && !m_current)
        return;
    m_playing.reset();
    m_current.reset();
    emit changed();
}

void SpellingSequencer::play(std::vector<Item> items, std::vector<int> indices, SpellingTarget target)
{
    stop();
    if (items.empty())
        return;
    m_items = std::move(items);
    m_indices = std::move(indices);
    // Evens out the two lists: three items with {0, 2} get {0, 2, -1}, and surplus positions are
    // cut.
    m_indices.resize(m_items.size(), -1);
    m_playing = target;
    emit changed();
    sayNext();
}

void SpellingSequencer::speakOne(const Item &item)
{
    stop();
    if (m_speaker && !item.word.isEmpty())
        m_speaker->speak(spoken(item), std::nullopt, 1.0F);
}

void SpellingSequencer::sayNext()
{
    if (m_next >= m_items.size()) {
        finish();
        return;
    }
    const std::size_t at = m_next++;
    m_current = m_indices[at];
    emit changed();
    if (m_speaker)
        m_speaker->speak(spoken(m_items[at]), std::nullopt, 1.0F);
    // The settle time lets the voice start before it is first polled, and counts towards its
    // limit.
    m_wait = m_scheduler.after(kSettle, [this] { waitForVoice(kSettle); });
}

void SpellingSequencer::waitForVoice(std::chrono::milliseconds waited)
{
    const bool speaking = m_speaker && m_speaker->isSpeaking();
    if (speaking && waited < kVoiceLimit) {
        // The last step is shortened to end on the limit: at 11990 ms waited it is 10 ms, not 40.
        const std::chrono::milliseconds step = std::min(kPoll, kVoiceLimit - waited);
        m_wait = m_scheduler.after(step, [this, waited, step] { waitForVoice(waited + step); });
        return;
    }
    // A voice still speaking past the limit is cut off: the next letter must not wait on it.
    if (speaking)
        m_speaker->stop();
    m_wait = m_scheduler.after(kPause, [this] { sayNext(); });
}

void SpellingSequencer::finish()
{
    m_wait = ScheduledJob();
    m_items.clear();
    m_indices.clear();
    m_next = 0;
    m_playing.reset();
    m_current.reset();
    emit changed();
}

} // namespace quendal
