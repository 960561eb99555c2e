#pragma once
// Settles one sentence play exactly once, whichever comes first: the player's end, its decode
// error, a failed start or a stop. Reports may come from any thread; the completion is taken
// out under the lock and called after it is released, so it runs once and never under the lock.
#include <functional>
#include <mutex>

namespace quendal {

class SentenceDelegate {
public:
    explicit SentenceDelegate(std::function<void()> done);
    SentenceDelegate(const SentenceDelegate &) = delete;
    SentenceDelegate &operator=(const SentenceDelegate &) = delete;

    // Calls the completion the first time; later calls do nothing.
    void finish();
    // The player reached the end (or was stopped); the success flag does not matter.
    void didFinishPlaying(bool successfully);
    // The player could not decode the sound: marks the play failed, then finishes.
    void decodeErrorDidOccur();
    bool failed() const;

private:
    mutable std::mutex m_lock;
    std::function<void()> m_done;
    bool m_failed = false;
};

} // namespace quendal
