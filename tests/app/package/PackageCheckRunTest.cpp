/*
 * Checks how several callers share one running check. The first join starts it, later ones are
 * added to its list, and its end is passed on to them in the order they came. The fixture's check
 * never ends by itself: it stores its completion function, and a test ends the check by calling
 * that.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/package/PackageCheckRun.h"

using namespace quendal;

namespace {

class PackageCheckRunTest : public ::testing::Test {
protected:
    std::unique_ptr<PackageCheckRun> makeRun()
    {
        // The first function performs the check, the second hears that running() changed. Both
        // write to the same list as the callers, which makes their relative order testable.
        return std::make_unique<PackageCheckRun>(
            [this](PackageCheckRun::Done done) {
                calls.push_back("check");
                ends.push_back(std::move(done));
            },
            [this] { calls.push_back("runningChanged"); });
    }

    std::vector<std::string> calls;
    std::vector<PackageCheckRun::Done> ends;
};

TEST_F(PackageCheckRunTest, CallersArrivingWhileACheckRunsJoinItAndHearOfItsEndInOrder)
{
    auto run = makeRun();
    run->join([this] { calls.push_back("first"); });
    EXPECT_TRUE(run->running());
    run->join([this] { calls.push_back("second"); });
    // An empty callback is allowed: the caller joins without being told of the end.
    run->join({});
    ASSERT_EQ(ends.size(), 1u) << "one check for every caller";

    ends.front()();
    EXPECT_FALSE(run->running());
    // The run stops running and announces it before the first caller hears of the end.
    EXPECT_EQ(calls, (std::vector<std::string>{"runningChanged", "check", "runningChanged", "first", "second"}));

    // A caller after the end starts a new check.
    run->join({});
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_TRUE(run->running());
}

TEST_F(PackageCheckRunTest, ACallerToldOfTheEndMayStartTheNextCheck)
{
    auto run = makeRun();
    // Joining from inside a callback must start a fresh check, so the finished one has to be
    // cleared before its callers are told. Otherwise this caller would be added to a check that is
    // already over.
    run->join([&] { run->join([this] { calls.push_back("next ended"); }); });
    ends.front()();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(run->running());
    ends.back()();
    EXPECT_EQ(calls.back(), "next ended");
    EXPECT_FALSE(run->running());
}

TEST_F(PackageCheckRunTest, ACheckEndingAfterTheRunIsGoneTellsNobody)
{
    auto run = makeRun();
    bool told = false;
    run->join([&] { told = true; });
    run.reset();
    // The stored completion outlives the run, so it must notice that the run is gone before
    // touching it.
    ends.front()();
    EXPECT_FALSE(told);
}

} // namespace
