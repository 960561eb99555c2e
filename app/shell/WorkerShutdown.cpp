#include "app/shell/WorkerShutdown.h"

#include <cstdio>
#include <cstdlib>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/stores/RecordingStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "app/package/model/ModelWorker.h"

namespace quendal::WorkerShutdown {

void stopWorkers()
{
    using Leftovers = SerialQueue::Leftovers;
    SerialQueue::stopShared({
        {QLatin1String(ModelWorker::kQueueName), Leftovers::drop},
        {QStringLiteral("quendal.voice"), Leftovers::drop}, // the system voice's queue
        {QLatin1String(LearningStore::kQueueName), Leftovers::run},
        {QLatin1String(RecordingStore::kQueueName), Leftovers::run},
        {QStringLiteral("quendal.diagnostics"), Leftovers::run}, // the log's queue
    });
}

int finish(int code)
{
    if (ModelWorker::detachedRunning() == 0)
        return code;
    AppSettings::sync();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace quendal::WorkerShutdown
