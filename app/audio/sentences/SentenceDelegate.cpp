/*
 * The first report empties m_done under the lock, so a later or concurrent one finds nothing to
 * call.
 */
#include "app/audio/sentences/SentenceDelegate.h"

#include <utility>

namespace quendal {

SentenceDelegate::SentenceDelegate(std::function<void()> done) : m_done(std::move(done)) {}

void SentenceDelegate::finish()
{
    std::function<void()> done;
    {
        std::lock_guard lock(m_lock);
        done = std::exchange(m_done, nullptr);
    }
    if (done)
        done();
}

void SentenceDelegate::didFinishPlaying(bool /*successfully*/) { finish(); }

void SentenceDelegate::decodeErrorDidOccur()
{
    {
        std::lock_guard lock(m_lock);
        // Set before finish(), so a completion that asks failed() already sees true.
        m_failed = true;
    }
    finish();
}

bool SentenceDelegate::failed() const
{
    std::lock_guard lock(m_lock);
    return m_failed;
}

} // namespace quendal
