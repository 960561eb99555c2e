#pragma once
// Thread counts of the model runtime, set once per process before the first model is loaded:
// intra-op threads min(cores, 4) (or the count given to the first call), one inter-op thread,
// and OpenBLAS single-threaded, since its own threads on top of ours make more threads slower.
namespace quendal::TorchThreads {

// min(hardware threads, 4), at least 1.
int defaultCount();
// The first call sets the counts; later calls change nothing. Returns the intra-op count in force.
int configure(int threads = defaultCount());

} // namespace quendal::TorchThreads
