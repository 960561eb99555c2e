#pragma once
// The one thread that prepares, loads and runs the phoneme model, so the user-interface thread
// never waits for it. Jobs run one at a time in order; results come back to the user-interface
// thread, and not at all when the context object is gone by then.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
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
    // The process-wide model thread ("quendal.model").
    static SerialQueue &queue() { return SerialQueue::shared(QStringLiteral("quendal.model")); }

    // Runs `job` on `worker` and hands its result to `done` on the user-interface thread, where
    // `context` lives.
    template <class T>
    static void run(SerialQueue &worker, QObject *context, std::function<T()> job,
                    std::function<void(WorkResult<T>)> done)
    {
        QPointer<QObject> guard(context);
        worker.enqueue([guard, job = std::move(job), done = std::move(done)] {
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
        });
    }
};

} // namespace quendal
