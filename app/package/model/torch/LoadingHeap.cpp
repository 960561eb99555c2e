#include "app/package/model/torch/LoadingHeap.h"

#include <malloc.h>

namespace quendal {

namespace {
// glibc's default threshold while loading. Afterwards a run's biggest buffers (feature maps of
// several MB) are still mapped one by one: kept in the heap, they left holes that raised a large
// model's peak by some 40 MB; mapping them costs about a sixth more run time.
constexpr int kMappedWhileLoading = 128 * 1024;
constexpr int kMappedAfterwards = 4 * 1024 * 1024;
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
