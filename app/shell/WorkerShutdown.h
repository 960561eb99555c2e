#pragma once
// The end of the worker threads, before main returns: a worker still busy when the process's
// static objects are destroyed (libtorch's among them) crashes the exit.
namespace quendal {
class AppSettings;
}

namespace quendal::WorkerShutdown {

// Stops the shared queues in order: the model thread first (it may be loading or running
// libtorch), then the voice, both dropping what they still hold; then the stores, whose writes
// all run, and the log last, so every line of the others is written. Waits for each job that
// runs, a model job only for a few seconds (it may never end). Later jobs of the stores and
// the log run on the caller's thread.
void stopWorkers();

// The last step of main, once every object of the application is gone: returns `code` for
// main to return, unless a model preparation that was given up, or a model job that
// stopWorkers() stopped waiting for, still runs inside libtorch (either may never end); then
// `settings` are written and the process ends here with `code`, without destroying its
// static objects under that thread.
int finish(AppSettings &settings, int code);

} // namespace quendal::WorkerShutdown
