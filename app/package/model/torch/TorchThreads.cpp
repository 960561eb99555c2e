#include "app/package/model/torch/TorchThreads.h"

#include <dlfcn.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <ATen/Parallel.h>
#include <c10/util/Exception.h>

namespace quendal::TorchThreads {

namespace {
std::atomic<bool> g_fixed = false;
}

int usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(CPU_COUNT(&set), 1);
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

int defaultCount() { return std::min(usableProcessors(), 4); }

int configure(std::optional<int> threads)
{
    static std::once_flag once;
    std::call_once(once, [threads] {
        g_fixed = threads.has_value();
        use(threads.value_or(defaultCount()));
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

bool fixed() { return g_fixed; }

int use(int threads)
{
    const int count = std::clamp(threads, 1, usableProcessors());
    // libtorch hands the count to each thread's OpenMP settings on its first parallel step;
    // setting it here reaches the calling thread at once.
    if (at::get_num_threads() != count)
        at::set_num_threads(count);
    return at::get_num_threads();
}

int current() { return at::get_num_threads(); }

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace quendal::TorchThreads
