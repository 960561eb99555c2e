#include "app/package/model/torch/LoadingHeap.h"

#include <malloc.h>

namespace quendal {

namespace {
// glibc's default threshold while loading. Afterwards a run's feature maps (up to some 20 MB
// for a large model) come from the heap: mapped anew on every run, their page faults more than
// doubled a large model's run time on a virtual machine. Blocks above glibc's own ceiling for
// its moving threshold are still mapped.
constexpr int kMappedWhileLoading = 128 * 1024;
constexpr int kMappedAfterwards = 32 * 1024 * 1024;
// More than the buffers of a run of the largest model.
constexpr int kKeptAfterRuns = 256 * 1024 * 1024;
} // namespace

LoadingHeap::LoadingHeap() { mallopt(M_MMAP_THRESHOLD, kMappedWhileLoading); }

LoadingHeap::~LoadingHeap()
{
    mallopt(M_MMAP_THRESHOLD, kMappedAfterwards);
    mallopt(M_TRIM_THRESHOLD, kKeptAfterRuns);
}

} // namespace quendal
