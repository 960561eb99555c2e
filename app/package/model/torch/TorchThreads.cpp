#include "app/package/model/torch/TorchThreads.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <thread>

#include <ATen/Parallel.h>
#include <c10/util/Exception.h>

namespace quendal::TorchThreads {

int defaultCount() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4); }

int configure(int threads)
{
    static std::once_flag once;
    std::call_once(once, [threads] {
        at::set_num_threads(std::max(threads, 1));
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
