#pragma once
// A named worker thread that runs jobs one at a time in the order they were queued.
// File writes that must not interleave (the log, the learning store, the recordings index)
// each go through one such queue.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <QString>

namespace quendal {

class SerialQueue {
public:
    using Job = std::function<void()>;
    // What becomes of the jobs still queued when a queue stops, and of those queued later.
    enum class Leftovers {
        run, // run in order; later ones run at once on the caller's thread
        drop // never run; a sync() waiting on one returns
    };

    explicit SerialQueue(QString name);
    // Runs every job still queued, then stops the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // The process-wide queue of that name, created on first use and kept until the process
    // ends (its remaining jobs run at exit). Every caller with the same name shares it.
    static SerialQueue &shared(const QString &name);
    // drain() on every shared queue.
    static void drainAll();
    // How one shared queue stops at the end of main. A queue given `patience` stops waiting
    // for a job that runs longer (one that may never end).
    struct Stop {
        QString name;
        Leftovers leftovers = Leftovers::run;
        std::optional<std::chrono::milliseconds> patience;
    };
    // Stops the shared queues named in this order, then every other shared queue with its jobs
    // run: for the end of main, so no worker is still busy when the process's static objects
    // (libtorch's among them) are destroyed. Returns false when a queue's job outlasted its
    // patience: that thread still runs, and the process must end without destroying them.
    static bool stopShared(const std::vector<Stop> &order);

    const QString &name() const { return m_name; }

    // Queues a job; returns at once. Callable from any thread. A job that throws is reported
    // on the Qt warning channel and the queue goes on.
    void enqueue(Job job);
    // Runs the job on the queue after everything queued before it and waits for it to finish.
    // On the queue's own thread it runs the job at once.
    void sync(const Job &job);
    // Waits until every job queued before this call has run.
    void drain() { sync([] {}); }
    // Jobs queued that have not started yet; for tests that order threads by the queue.
    std::size_t waiting() const;
    // True on the queue's own thread.
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // Waits for the job that runs, then runs or drops what is queued, and ends the thread.
    // Idempotent; the first call's leftovers rule stays.
    void stop(Leftovers leftovers) { stopWithin(leftovers, std::nullopt); }
    // stop(), waiting at most `patience` for the job that runs: false when it still runs then,
    // and the queue is left stopping (a later stop waits for it again).
    bool stopWithin(Leftovers leftovers, std::optional<std::chrono::milliseconds> patience);
    bool stopped() const;

private:
    void run();
    static void runGuarded(const QString &name, const Job &job);
    static std::vector<SerialQueue *> sharedQueues();

    QString m_name;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // Told when the thread's loop has ended.
    std::condition_variable m_ended;
    bool m_loopEnded = false;
    std::deque<Job> m_jobs;
    std::mutex m_stopMutex;
    bool m_stopping = false;
    bool m_dropping = false;
    // Set once the thread has ended: what enqueue() does from then on.
    std::optional<Leftovers> m_stopped;
    std::thread m_thread;
};

} // namespace quendal
