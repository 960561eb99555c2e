#pragma once
// Thread counts of the model runtime. Set once per process before the first model is loaded: one
// inter-op thread, OpenBLAS single-threaded (its own threads on top of ours make more threads
// slower), and intra-op threads min(cores, 4) until a model is loaded, never more than the
// processors this process may run on. Two threads on one processor only wait for each other at
// every step of a run. Loading a model then chooses its count by measuring it (TorchWarmUp.h),
// unless the first call fixed one.
#include <optional>

namespace quendal::TorchThreads {

// The processors this process may run on (its affinity mask), at least 1.
int usableProcessors();
// min(usable processors, 4).
int defaultCount();
// The first call sets the counts: `threads` (at most usableProcessors()) fixed for every model,
// or none to let each loaded model choose. Later calls change nothing. Returns the intra-op
// count in force.
int configure(std::optional<int> threads = std::nullopt);
// A count was fixed by the first call to configure().
bool fixed();
// Sets the intra-op count of the calling thread's runs (at most usableProcessors()); models are
// loaded and run on one thread, the model worker. Returns the count in force.
int use(int threads);
// The intra-op count of the calling thread's runs.
int current();
// Processor time the calling thread has used, in seconds: on one thread, a run's own work
// whatever else the processor does.
double processorSeconds();

} // namespace quendal::TorchThreads
