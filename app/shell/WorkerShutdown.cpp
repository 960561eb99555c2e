#include "app/shell/WorkerShutdown.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/package/model/ModelWorker.h"

namespace quendal::WorkerShutdown {
namespace {

// Loading the runtime takes a few seconds and a model run well under one: a model job still
// running after this never ends (a model whose forward loops on some inputs).
constexpr std::chrono::seconds kModelPatience{10};

// Set when a worker was left running by stopWorkers().
std::atomic<bool> s_workerLeft{false};

} // namespace

void stopWorkers()
{
    using Leftovers = SerialQueue::Leftovers;
    const bool stopped = SerialQueue::stopShared({
        {QLatin1String(ModelWorker::kQueueName), Leftovers::drop, kModelPatience},
        {QStringLiteral("quendal.voice"), Leftovers::drop}, // the system voice's queue
        {QLatin1String(LearningStore::kQueueName), Leftovers::run},
        {QLatin1String(RecordingStore::kQueueName), Leftovers::run},
        {QStringLiteral("quendal.diagnostics"), Leftovers::run}, // the log's queue
    });
    if (!stopped) {
        s_workerLeft = true;
        Log::line(QStringLiteral("the model worker did not stop within %1 s: the process ends without it")
                      .arg(kModelPatience.count()));
    }
}

int finish(AppSettings &settings, int code)
{
    if (ModelWorker::detachedRunning() == 0 && !s_workerLeft)
        return code;
    settings.sync();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace quendal::WorkerShutdown
