// Several instances sharing one Redis (started here on a free loopback port): relayed messages a
// second and the fan-out latency of an "advance" in a room of six whose racers are spread over
// 1, 2 or 3 instances, each instance on a thread of its own. With one instance the cost is the
// room's state saved to Redis after every message; with more, the pub/sub hops come on top.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "bench/server/RaceBench.h"
#include "tests/support/RedisServerProcess.h"

namespace {

using namespace quendal::bench;

// The instances of one measurement, on a Redis of their own.
struct Instances {
    explicit Instances(int count)
    {
        if (!redis.start())
            return;
        for (int i = 0; i < count; ++i) {
            servers.push_back(std::make_unique<ServerThread>(redis.port()));
            ports.push_back(servers.back()->port());
        }
    }

    quendal::testing::RedisServerProcess redis;
    std::vector<std::unique_ptr<ServerThread>> servers;
    std::vector<quint16> ports;
};

bool skipped(benchmark::State &state)
{
    if (quendal::testing::RedisServerProcess::isInstalled())
        return false;
    state.SkipWithError("redis-server is not installed");
    return true;
}

// One racer (on the instance holding the room) sends mistakes in batches of 200; each reaches
// the five others. items_per_second counts delivered messages.
void BM_ClusterRelayThroughput(benchmark::State &state)
{
    if (skipped(state))
        return;
    Instances instances(int(state.range(0)));
    RacingRoom room(instances.ports, 0);
    measureRelay(state, room);
}
BENCHMARK(BM_ClusterRelayThroughput)->ArgName("instances")->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// One "advance", sent by each racer in turn (on any instance), from its sending until all six
// have it back.
void BM_ClusterFanOutLatency(benchmark::State &state)
{
    if (skipped(state))
        return;
    Instances instances(int(state.range(0)));
    RacingRoom room(instances.ports, 0);
    measureFanOut(state, room, 6);
}
BENCHMARK(BM_ClusterFanOutLatency)->ArgName("instances")->DenseRange(1, 3)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace
