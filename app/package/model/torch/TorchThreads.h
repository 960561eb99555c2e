#pragma once
// Thread counts of the model runtime, set once per process before the first model is loaded:
// intra-op threads min(cores, 4) (or the count given to the first call), never more than the
// processors this process may run on, one inter-op thread, and OpenBLAS single-threaded, since
// its own threads on top of ours make more threads slower. Two threads on one processor only
// wait for each other at every step of a run.
namespace quendal::TorchThreads {

// The processors this process may run on (its affinity mask), at least 1.
int usableProcessors();
// min(usable processors, 4).
int defaultCount();
// The first call sets the counts, at most usableProcessors(); later calls change nothing.
// Returns the intra-op count in force.
int configure(int threads = defaultCount());

} // namespace quendal::TorchThreads
