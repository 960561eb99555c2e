#pragma once
// A background load made inside the benchmark: threads that only spin, as many per processor
// this process may run on as asked, for as long as the object lives. They inherit the
// benchmark's affinity, so under `taskset -c 2,3` two per processor means four busy threads
// on processors 2 and 3, competing with the model's threads for them as other programs would.
#include <sched.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace quendal::bench {

class BusyLoad {
public:
    explicit BusyLoad(int perProcessor)
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        const int threads = perProcessor * CPU_COUNT(&set);
        for (int i = 0; i < threads; ++i)
            m_threads.emplace_back([stop = m_stop] {
                volatile unsigned long spin = 0;
                while (!stop->load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
    }
    ~BusyLoad()
    {
        m_stop->store(true);
        for (auto &thread : m_threads)
            thread.join();
    }
    BusyLoad(const BusyLoad &) = delete;
    BusyLoad &operator=(const BusyLoad &) = delete;

private:
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::vector<std::thread> m_threads;
};

} // namespace quendal::bench
