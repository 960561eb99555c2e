#pragma once
// The one thread that loads and runs the phoneme model, so the user-interface thread never
// waits for it (preparation, which may never end, runs on a thread of its own). Jobs run one
// at a time in order; results come back to the user-interface thread, and not at all when the
// context object is gone by then.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include "app/foundation/time/SerialQueue.h"

namespace quendal {

// A job's value, or the text of what it threw.
template <class T> struct WorkResult {
    std::optional<T> value;
    QString error;
    bool ok() const { return value.has_value(); }
};

class ModelWorker {
public:
    static constexpr char kQueueName[] = "quendal.model";
    // The process-wide model thread.
    static SerialQueue &queue() { return SerialQueue::shared(QLatin1String(kQueueName)); }

    // Runs `job` on `worker` and hands its result to `done` on the user-interface thread, where
    // `context` lives.
    template <class T>
    static void run(SerialQueue &worker, QObject *context, std::function<T()> job,
                    std::function<void(WorkResult<T>)> done)
    {
        worker.enqueue(delivering<T>(context, std::move(job), std::move(done)));
    }

    // Runs `job` on a thread of its own that nobody waits for, for work that may never end (a
    // model whose forward never returns): its owner may stop waiting and go on without it.
    // The result comes as from run().
    template <class T>
    static void runDetached(QObject *context, std::function<T()> job, std::function<void(WorkResult<T>)> done)
    {
        ++s_detached;
        std::thread([work = delivering<T>(context, std::move(job), std::move(done))] {
            work();
            --s_detached;
        }).detach();
    }

    // Threads of runDetached() still running. The process must not destroy its static objects
    // (libtorch's) under them.
    static int detachedRunning() { return s_detached.load(); }

private:
    // The job, then its result or error posted to `done` on the user-interface thread.
    template <class T>
    static std::function<void()> delivering(QObject *context, std::function<T()> job,
                                            std::function<void(WorkResult<T>)> done)
    {
        QPointer<QObject> guard(context);
        return [guard, job = std::move(job), done = std::move(done)] {
            auto result = std::make_shared<WorkResult<T>>();
            try {
                result->value.emplace(job());
            } catch (const std::exception &e) {
                result->error = QString::fromStdString(e.what());
            } catch (...) {
                result->error = QStringLiteral("unknown error");
            }
            // Posted to the application object, which outlives every context; the guard is
            // only read on the user-interface thread, where the context is destroyed.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, done, result] {
                    if (guard)
                        done(std::move(*result));
                },
                Qt::QueuedConnection);
        };
    }

    static inline std::atomic<int> s_detached = 0;
};

} // namespace quendal
