#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/foundation/time/SerialQueue.h"

#ifdef __linux__
#include <pthread.h>
#endif

using namespace quendal;

TEST(SerialQueue, RunsJobsInOrderOnItsOwnThread)
{
    SerialQueue queue("quendal.test");
    std::vector<int> order;
    std::thread::id worker;
    for (int i = 0; i < 1000; ++i)
        queue.enqueue([&, i] {
            order.push_back(i);
            worker = std::this_thread::get_id();
        });
    queue.drain();
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_FALSE(queue.isCurrent());

    bool onQueue = false;
    queue.sync([&] { onQueue = queue.isCurrent(); });
    EXPECT_TRUE(onQueue);
#ifdef __linux__
    char name[16] = {};
    queue.sync([&] { pthread_getname_np(pthread_self(), name, sizeof name); });
    EXPECT_STREQ(name, "quendal.test");
#endif
}

TEST(SerialQueue, DrainWaitsForEveryProducersJobs)
{
    SerialQueue queue("quendal.test");
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                queue.enqueue([&] {
                    std::this_thread::yield();
                    ++done;
                });
        });
    for (auto &t : producers)
        t.join();
    queue.drain();
    EXPECT_EQ(done.load(), 1000);
}

TEST(SerialQueue, AThrowingJobNeitherStopsTheQueueNorHangsSync)
{
    SerialQueue queue("quendal.test");
    int after = 0;
    queue.enqueue([] { throw std::runtime_error("disk full"); });
    queue.sync([] { throw 42; });
    queue.enqueue([&] { ++after; });
    queue.drain();
    EXPECT_EQ(after, 1);

    // sync from inside a job runs at once instead of waiting for itself.
    int nested = 0;
    queue.sync([&] { queue.sync([&] { ++nested; }); });
    EXPECT_EQ(nested, 1);
}

TEST(SerialQueue, DestructionRunsWhatIsStillQueued)
{
    std::atomic<int> done{0};
    {
        SerialQueue queue("quendal.test");
        for (int i = 0; i < 100; ++i)
            queue.enqueue([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 100);
}

TEST(SerialQueue, SharedQueuesAreOnePerName)
{
    SerialQueue &a = SerialQueue::shared("quendal.learning");
    SerialQueue &b = SerialQueue::shared("quendal.learning");
    SerialQueue &c = SerialQueue::shared("quendal.recordings.index");
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&a, &c);
    EXPECT_EQ(a.name(), "quendal.learning");

    std::atomic<int> done{0};
    for (int i = 0; i < 50; ++i) {
        a.enqueue([&] { ++done; });
        c.enqueue([&] { ++done; });
    }
    SerialQueue::drainAll();
    EXPECT_EQ(done.load(), 100);
}
