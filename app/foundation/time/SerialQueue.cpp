/*
 * Runs jobs one at a time, in order, on a thread owned by each queue, and keeps a process-wide
 * registry of queues by name. enqueue() adds a job under m_mutex and wakes run(), which executes
 * it with the lock released. Stopping has two stages: m_stopping lets the loop end once no job
 * waits, and m_stopped, set after the join, makes enqueue() run or discard a job on the caller's
 * thread.
 */
#include "app/foundation/time/SerialQueue.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>

#include <QtGlobal>

#ifdef __linux__
#include <pthread.h>
#endif

namespace quendal {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<SerialQueue>> queues;
};

// Destroyed at exit after everything created later, so the queues finish their jobs then.
Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

SerialQueue::SerialQueue(QString name) : m_name(std::move(name))
{
    // Started in the body, when all members run() uses have been constructed.
    m_thread = std::thread([this] { run(); });
#ifdef __linux__
    // The kernel keeps at most 15 characters of a thread name.
    pthread_setname_np(m_thread.native_handle(), m_name.left(15).toUtf8().constData());
#endif
}

SerialQueue::~SerialQueue() { stop(Leftovers::run); }

SerialQueue &SerialQueue::shared(const QString &name)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    // Looked up and filled under one lock, so simultaneous callers with the same name get the same
    // queue.
    auto &slot = r.queues[name];
    if (!slot)
        slot = std::make_unique<SerialQueue>(name);
    return *slot;
}

// Hands out a copy of the pointers, so callers can wait on queues without holding the registry
// lock, which a running job may need for shared().
std::vector<SerialQueue *> SerialQueue::sharedQueues()
{
    std::vector<SerialQueue *> queues;
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    for (auto &[name, queue] : r.queues)
        queues.push_back(queue.get());
    return queues;
}

void SerialQueue::drainAll()
{
    for (SerialQueue *queue : sharedQueues())
        queue->drain();
}

bool SerialQueue::stopShared(const std::vector<Stop> &order)
{
    const std::vector<SerialQueue *> queues = sharedQueues();
    bool stopped = true;
    // Listed queues stop in the given order. The stop call stands before `&& stopped`, so one
    // timeout does not skip the queues after it. The rest then stop without a limit and do not
    // affect the result.
    for (const Stop &stop : order)
        for (SerialQueue *queue : queues)
            if (queue->name() == stop.name)
                stopped = queue->stopWithin(stop.leftovers, stop.patience) && stopped;
    for (SerialQueue *queue : queues)
        if (std::none_of(order.begin(), order.end(), [&](const Stop &stop) { return stop.name == queue->name(); }))
            queue->stop(Leftovers::run);
    return stopped;
}

std::size_t SerialQueue::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void SerialQueue::enqueue(Job job)
{
    std::unique_lock lock(m_mutex);
    if (m_stopped) {
        // The lock is released first so that the job may use this queue itself. m_stopped can be
        // read without it because it is set once and never changed.
        lock.unlock();
        if (*m_stopped == Leftovers::run)
            runGuarded(m_name, job);
        return;
    }
    // While a stop that runs leftovers is under way, jobs are still accepted; the loop or the end
    // of stopWithin() runs them.
    if (m_stopping && m_dropping)
        return;
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_wake.notify_one();
}

void SerialQueue::sync(const Job &job)
{
    // On the queue's own thread, waiting would never end, since the job could not start before the
    // current one returns.
    if (isCurrent()) {
        job();
        return;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable wake;
        bool flag = false;
    };
    // Signals when the job is gone: run (even if it threw) or dropped by a stopping queue.
    struct Signal {
        explicit Signal(std::shared_ptr<Done> d) : done(std::move(d)) {}
        Signal(const Signal &) = delete;
        Signal &operator=(const Signal &) = delete;
        std::shared_ptr<Done> done;
        ~Signal()
        {
            std::lock_guard lock(done->mutex);
            done->flag = true;
            done->wake.notify_all();
        }
    };
    // Shared with Signal, because the waiting caller may return while the destructor is still
    // unlocking the mutex.
    auto done = std::make_shared<Done>();
    enqueue([&job, signal = std::make_shared<Signal>(done)] { job(); });
    std::unique_lock lock(done->mutex);
    done->wake.wait(lock, [&] { return done->flag; });
}

bool SerialQueue::stopWithin(Leftovers leftovers, std::optional<std::chrono::milliseconds> patience)
{
    if (isCurrent())
        return false;
    std::lock_guard stopping(m_stopMutex);
    std::deque<Job> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped)
            return true;
        // After a timed-out stop that drops, a second call asking to run leftovers still drops
        // them.
        if (m_stopping)
            leftovers = m_dropping ? Leftovers::drop : Leftovers::run; // an earlier stop's rule
        m_stopping = true;
        m_dropping = leftovers == Leftovers::drop;
        if (m_dropping)
            dropped.swap(m_jobs);
    }
    // Destroyed outside m_mutex and before the wait: this runs the destructors of captured
    // objects, which releases callers blocked in sync().
    dropped.clear();
    m_wake.notify_all();
    if (patience) {
        // On a timeout m_stopping stays set and the thread goes on; a later call can complete the
        // stop.
        std::unique_lock lock(m_mutex);
        if (!m_ended.wait_for(lock, *patience, [this] { return m_loopEnded; }))
            return false;
    }
    if (m_thread.joinable())
        m_thread.join();
    std::deque<Job> late;
    {
        // Jobs may have arrived after the loop ended. Taking them in the same locked step that
        // sets m_stopped leaves no gap in which a job could be stranded.
        std::lock_guard lock(m_mutex);
        m_stopped = leftovers;
        late.swap(m_jobs);
    }
    if (leftovers == Leftovers::run)
        for (const Job &job : late)
            runGuarded(m_name, job);
    return true;
}

bool SerialQueue::stopped() const
{
    std::lock_guard lock(m_mutex);
    return m_stopped.has_value();
}

// An exception leaving the thread function would terminate the process, so a failed job is logged
// and the queue continues.
void SerialQueue::runGuarded(const QString &name, const Job &job)
{
    try {
        job();
    } catch (const std::exception &e) {
        qWarning("queue %s: job failed: %s", qPrintable(name), e.what());
    } catch (...) {
        qWarning("queue %s: job failed", qPrintable(name));
    }
}

void SerialQueue::run()
{
    for (;;) {
        // Local to one pass, so the job's captures are destroyed before the next wait; sync()
        // relies on this for its signal.
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Checked instead of m_stopping: with three jobs waiting at a stop that runs
            // leftovers, all three run before the loop ends.
            if (m_jobs.empty()) {
                m_loopEnded = true;
                m_ended.notify_all();
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        runGuarded(m_name, job);
    }
}

} // namespace quendal
