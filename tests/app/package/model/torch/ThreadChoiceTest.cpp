// The thread count of a model's runs, followed while it runs: runs timed on a simulated machine
// whose processors get busy and free again.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/package/model/torch/ThreadChoice.h"

using namespace quendal;

namespace {

constexpr std::size_t kSecond = 16000;

// Runs `takes` takes of `samples` each, timed by `seconds(threads, run)`; the counts used.
std::vector<int> runTakes(ThreadChoice &choice, int takes, std::size_t samples,
                          const std::function<double(int threads, int run)> &seconds, int firstRun = 0)
{
    std::vector<int> used;
    for (int run = firstRun; run < firstRun + takes; ++run) {
        const int threads = choice.next();
        used.push_back(threads);
        choice.record(threads, seconds(threads, run), samples);
    }
    return used;
}

int countOf(const std::vector<int> &used, int threads)
{
    int n = 0;
    for (const int t : used)
        n += t == threads;
    return n;
}

} // namespace

TEST(ThreadChoiceTest, AFixedCountNeverChanges)
{
    for (ThreadChoice choice : {ThreadChoice::fixed(3), ThreadChoice::between(1), ThreadChoice::between(0)}) {
        const int expected = choice.most();
        const auto used = runTakes(choice, 20, kSecond, [](int threads, int) { return threads == 1 ? 0.01 : 5.0; });
        EXPECT_EQ(countOf(used, expected), 20) << "most " << expected;
        EXPECT_FALSE(choice.adapts());
    }
    EXPECT_EQ(ThreadChoice::between(0).most(), 1);
}

TEST(ThreadChoiceTest, MeasuresBothCountsThenKeepsTheFasterAndTriesTheOtherNowAndThen)
{
    struct Case {
        const char *machine;
        double oneThread;
        double twoThreads;
        int preferred;
    };
    for (const Case c : {Case{"idle", 0.30, 0.18, 2}, Case{"busy", 0.60, 1.40, 1}, Case{"tie", 0.30, 0.30, 1}}) {
        ThreadChoice choice = ThreadChoice::between(2);
        const auto used = runTakes(choice, 2 + 4 * ThreadChoice::kTryEvery, kSecond,
                                   [&](int threads, int) { return threads == 1 ? c.oneThread : c.twoThreads; });
        EXPECT_EQ(used[0], 2) << c.machine;
        EXPECT_EQ(used[1], 1) << c.machine;
        const std::vector<int> after(used.begin() + 2, used.end());
        const int other = c.preferred == 1 ? 2 : 1;
        // One try of the other count in every kTryEvery runs, never two in a row.
        EXPECT_EQ(countOf(after, other), 4) << c.machine;
        for (std::size_t i = 1; i < after.size(); ++i)
            EXPECT_FALSE(after[i] == other && after[i - 1] == other) << c.machine << " run " << i;
    }
}

TEST(ThreadChoiceTest, FollowsAMachineThatGetsBusyAndFreeAgain)
{
    ThreadChoice choice = ThreadChoice::between(2);
    // Runs 0-29 idle (two threads faster), 30-69 busy (two threads wait for each other), then idle.
    const auto seconds = [](int threads, int run) {
        const bool busy = run >= 30 && run < 70;
        if (threads == 1)
            return busy ? 0.50 : 0.30;
        return busy ? 1.20 : 0.18;
    };
    const auto idle = runTakes(choice, 30, kSecond, seconds, 0);
    const auto busy = runTakes(choice, 40, kSecond, seconds, 30);
    const auto freeAgain = runTakes(choice, 30, kSecond, seconds, 70);
    EXPECT_GE(countOf(idle, 2), 25);
    // The first busy run on two threads is enough to turn; afterwards two threads only as tries.
    EXPECT_EQ(busy[1], 1);
    EXPECT_LE(countOf(busy, 2), 1 + 40 / ThreadChoice::kTryEvery);
    // Back to two threads from the first try after the machine is free again, one thread then
    // only as tries.
    int firstTwo = -1;
    for (std::size_t i = 0; i < freeAgain.size() && firstTwo < 0; ++i)
        if (freeAgain[i] == 2)
            firstTwo = int(i);
    ASSERT_GE(firstTwo, 0);
    EXPECT_LT(firstTwo, ThreadChoice::kTryEvery);
    const std::vector<int> afterTry(freeAgain.begin() + firstTwo, freeAgain.end());
    EXPECT_LE(countOf(afterTry, 1), 1 + int(afterTry.size()) / ThreadChoice::kTryEvery);
}

TEST(ThreadChoiceTest, OneSlowRunDoesNotTurnTheChoice)
{
    ThreadChoice choice = ThreadChoice::between(2);
    runTakes(choice, 4, kSecond, [](int threads, int) { return threads == 1 ? 0.30 : 0.20; });
    ASSERT_EQ(choice.next(), 2);
    choice.record(2, 0.40, kSecond); // preempted once
    EXPECT_EQ(choice.next(), 2);
}

TEST(ThreadChoiceTest, ComparesTakesOfDifferentLengthsByTheirWork)
{
    // A model with two seconds of fixed work per run: one thread takes 0.1 s per second of work,
    // two threads 0.08 s. Short takes run on two threads, long ones on one; only with the fixed
    // work counted do the two threads win.
    const double fixed = 2.0 * kSecond;
    const auto work = [fixed](std::size_t samples) { return (double(samples) + fixed) / kSecond; };
    for (const bool counted : {true, false}) {
        ThreadChoice choice = ThreadChoice::between(2, counted ? fixed : 0);
        choice.record(2, 0.08 * work(kSecond / 2), kSecond / 2);
        choice.record(1, 0.10 * work(4 * kSecond), 4 * kSecond);
        EXPECT_EQ(choice.next(), counted ? 2 : 1) << (counted ? "counted" : "not counted");
    }
}

TEST(ThreadChoiceTest, IgnoresRunsItCannotUse)
{
    ThreadChoice choice = ThreadChoice::between(2);
    choice.record(1, 0.1, kSecond);
    choice.record(2, 0.2, kSecond);
    ASSERT_EQ(choice.next(), 1);
    // Another count, a clock that went wrong, nothing to divide by.
    choice.record(3, 0.0, kSecond);
    choice.record(2, -1.0, kSecond);
    choice.record(2, std::numeric_limits<double>::quiet_NaN(), kSecond);
    choice.record(2, 0.0, 0);
    EXPECT_EQ(choice.next(), 1);
    for (const double fixed : {-5.0, std::numeric_limits<double>::quiet_NaN()}) {
        ThreadChoice odd = ThreadChoice::between(2, fixed);
        odd.record(1, 0.1, kSecond);
        odd.record(2, 0.05, kSecond);
        EXPECT_EQ(odd.next(), 2);
    }
}
