#include <atomic>
#include <chrono>
#include <mutex>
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

TEST(SerialQueue, StopWaitsForTheRunningJobThenRunsOrDropsTheRest)
{
    for (const auto leftovers : {SerialQueue::Leftovers::run, SerialQueue::Leftovers::drop}) {
        const bool runs = leftovers == SerialQueue::Leftovers::run;
        SCOPED_TRACE(runs ? "run" : "drop");
        SerialQueue queue("quendal.test");
        std::mutex gate;
        std::unique_lock held(gate);
        std::atomic<bool> started{false};
        std::atomic<bool> finished{false};
        std::atomic<int> queued{0};
        queue.enqueue([&] {
            started = true;
            std::lock_guard wait(gate);
            finished = true;
        });
        for (int i = 0; i < 10; ++i)
            queue.enqueue([&] { ++queued; });
        while (!started)
            std::this_thread::yield();
        // A caller waiting on a queued job is let go whether the job runs or not.
        std::atomic<bool> synced{false};
        std::thread waiter([&] {
            queue.sync([&] { ++queued; });
            synced = true;
        });
        std::thread stopper([&] { queue.stop(leftovers); });
        // Dropping lets the waiter go at once: the queued jobs are gone before the gate opens.
        while (!runs && !synced)
            std::this_thread::yield();
        held.unlock();
        stopper.join();
        waiter.join();
        EXPECT_TRUE(finished) << "stop returned while a job still ran";
        EXPECT_TRUE(queue.stopped());
        EXPECT_TRUE(synced);
        const int before = queued;
        EXPECT_EQ(before, runs ? 11 : 0);
        // Later jobs run at once on the caller's thread, or never.
        std::thread::id where;
        queue.enqueue([&] {
            ++queued;
            where = std::this_thread::get_id();
        });
        EXPECT_EQ(queued.load(), before + (runs ? 1 : 0));
        if (runs) {
            EXPECT_EQ(where, std::this_thread::get_id());
        }
        queue.stop(SerialQueue::Leftovers::run); // idempotent: the first rule stays
        queue.enqueue([&] { ++queued; });
        EXPECT_EQ(queued.load(), before + (runs ? 2 : 0));
    }
}

TEST(SerialQueue, SharedQueuesStopInTheOrderGiven)
{
    // The model-like queue's running job writes to the log-like queue when it ends: the log
    // must still be running then, and is stopped only after.
    SerialQueue &work = SerialQueue::shared("quendal.test.work");
    SerialQueue &log = SerialQueue::shared("quendal.test.log");
    SerialQueue &other = SerialQueue::shared("quendal.test.other");
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<bool> started{false};
    std::atomic<bool> logRunning{false};
    std::atomic<bool> logged{false};
    std::atomic<bool> dropped{true};
    work.enqueue([&] {
        started = true;
        std::lock_guard wait(gate);
        logRunning = !log.stopped();
        log.enqueue([&] { logged = log.isCurrent(); });
    });
    work.enqueue([&] { dropped = false; });
    while (!started)
        std::this_thread::yield();
    std::thread stopper([&] {
        SerialQueue::stopShared({{"quendal.test.work", SerialQueue::Leftovers::drop},
                                 {"quendal.test.log", SerialQueue::Leftovers::run}});
    });
    // A waiter on the work queue is let go once its queued jobs are dropped.
    std::atomic<bool> waited{false};
    std::thread waiter([&] {
        work.sync([] {});
        waited = true;
    });
    while (!waited)
        std::this_thread::yield();
    held.unlock();
    waiter.join();
    stopper.join();
    EXPECT_TRUE(logRunning);
    EXPECT_TRUE(logged) << "the line was written on the log's own thread";
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(work.stopped());
    EXPECT_TRUE(log.stopped());
    EXPECT_TRUE(other.stopped()) << "every other shared queue stops too";
}

TEST(SerialQueue, AJobPastItsPatienceIsLeftRunningAndTheOtherQueuesStillStop)
{
    // A model run that never ends must not hold the end of the process: the queues after it
    // stop, and the caller learns that a thread was left.
    SerialQueue &hung = SerialQueue::shared("quendal.test.hung");
    SerialQueue &after = SerialQueue::shared("quendal.test.after");
    std::mutex gate;
    std::unique_lock held(gate);
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    std::atomic<int> leftovers{0};
    hung.enqueue([&] {
        started = true;
        std::lock_guard wait(gate);
        ended = true;
    });
    hung.enqueue([&] { ++leftovers; });
    while (!started)
        std::this_thread::yield();
    std::atomic<bool> written{false};
    after.enqueue([&] { written = true; });

    const std::chrono::milliseconds patience(20);
    EXPECT_FALSE(SerialQueue::stopShared({{"quendal.test.hung", SerialQueue::Leftovers::drop, patience},
                                          {"quendal.test.after", SerialQueue::Leftovers::run}}));
    EXPECT_FALSE(ended);
    EXPECT_FALSE(hung.stopped());
    EXPECT_TRUE(after.stopped());
    EXPECT_TRUE(written);
    hung.enqueue([&] { ++leftovers; }); // dropped, as the first stop said

    // Once the job ends, a later stop finishes the queue under the first rule.
    held.unlock();
    EXPECT_TRUE(hung.stopWithin(SerialQueue::Leftovers::run, std::nullopt));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(hung.stopped());
    EXPECT_EQ(leftovers.load(), 0);
}
