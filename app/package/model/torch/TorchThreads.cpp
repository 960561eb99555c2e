#include "app/package/model/torch/TorchThreads.h"

#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include <ATen/Parallel.h>
#include <c10/util/Exception.h>

namespace quendal::TorchThreads {

int usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

int defaultCount() { return std::min(usableProcessors(), 4); }

int configure(int threads)
{
    static std::once_flag once;
    std::call_once(once, [threads] {
        at::set_num_threads(std::clamp(threads, 1, usableProcessors()));
        try {
            at::set_num_interop_threads(1);
        } catch (const c10::Error &) {
            // Inter-op work already ran in this process; its pool keeps its size.
        }
        // OpenBLAS is reached through the system's BLAS; look it up rather than link it.
        using SetThreads = void (*)(int);
        if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "openblas_set_num_threads")))
            set(1);
    });
    return at::get_num_threads();
}

} // namespace quendal::TorchThreads
