#include "app/foundation/time/SerialQueue.h"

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
    m_thread = std::thread([this] { run(); });
#ifdef __linux__
    // The kernel keeps at most 15 characters of a thread name.
    pthread_setname_np(m_thread.native_handle(), m_name.left(15).toUtf8().constData());
#endif
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

SerialQueue &SerialQueue::shared(const QString &name)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    auto &slot = r.queues[name];
    if (!slot)
        slot = std::make_unique<SerialQueue>(name);
    return *slot;
}

void SerialQueue::drainAll()
{
    std::vector<SerialQueue *> queues;
    {
        Registry &r = registry();
        std::lock_guard lock(r.mutex);
        for (auto &[name, queue] : r.queues)
            queues.push_back(queue.get());
    }
    for (SerialQueue *queue : queues)
        queue->drain();
}

void SerialQueue::enqueue(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialQueue::sync(const Job &job)
{
    if (isCurrent()) {
        job();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool done = false;
    enqueue([&] {
        // Signal completion even if the job throws.
        struct Finish {
            std::mutex &m;
            std::condition_variable &cv;
            bool &flag;
            ~Finish()
            {
                std::lock_guard lock(m);
                flag = true;
                cv.notify_all();
            }
        } finish{doneMutex, doneWake, done};
        job();
    });
    std::unique_lock lock(doneMutex);
    doneWake.wait(lock, [&] { return done; });
}

void SerialQueue::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        try {
            job();
        } catch (const std::exception &e) {
            qWarning("queue %s: job failed: %s", qPrintable(m_name), e.what());
        } catch (...) {
            qWarning("queue %s: job failed", qPrintable(m_name));
        }
    }
}

} // namespace quendal
