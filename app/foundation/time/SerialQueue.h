#pragma once
// A named worker thread that runs jobs one at a time in the order they were queued.
// File writes that must not interleave (the log, the learning store, the recordings index)
// each go through one such queue.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <QString>

namespace quendal {

class SerialQueue {
public:
    using Job = std::function<void()>;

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

    const QString &name() const { return m_name; }

    // Queues a job; returns at once. Callable from any thread. A job that throws is reported
    // on the Qt warning channel and the queue goes on.
    void enqueue(Job job);
    // Runs the job on the queue after everything queued before it and waits for it to finish.
    // On the queue's own thread it runs the job at once.
    void sync(const Job &job);
    // Waits until every job queued before this call has run.
    void drain() { sync([] {}); }
    // True on the queue's own thread.
    bool isCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    QString m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace quendal
