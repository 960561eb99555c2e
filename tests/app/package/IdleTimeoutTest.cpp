// The default scheduler of transfers follows the app's time: a process-wide downloader made while
// a test's virtual time was installed must not keep using it once that time is gone.
#include <gtest/gtest.h>

#include "app/foundation/time/AppTime.h"
#include "app/foundation/time/VirtualTime.h"
#include "app/package/IdleTimeout.h"

namespace quendal {
namespace {

TEST(IdleTimeout, TheDefaultSchedulerOutlivesAnInstalledVirtualTime)
{
    int expired = 0;
    auto first = std::make_shared<VirtualTime>();
    AppTime::install(first);
    IdleTimeout idle(schedulerOrDefault(nullptr), std::chrono::seconds(60), [&] { ++expired; });
    idle.restart();
    first->advance(std::chrono::seconds(61));
    EXPECT_EQ(expired, 1);

    // The first time is dropped (a test ended); the next one's clock drives the timeout.
    AppTime::install(nullptr);
    first.reset();
    auto second = std::make_shared<VirtualTime>();
    AppTime::install(second);
    idle.restart();
    second->advance(std::chrono::seconds(59));
    EXPECT_EQ(expired, 1);
    second->advance(std::chrono::seconds(2));
    EXPECT_EQ(expired, 2);
    AppTime::install(nullptr);
}

} // namespace
} // namespace quendal
