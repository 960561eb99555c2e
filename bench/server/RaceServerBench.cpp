// The race server on this machine: how many messages a second it relays, and how long an
// "advance" takes to reach the five others of a room of six while 1,000 clients are connected.
// The server runs on a thread of its own; the clients share the benchmark's thread.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include "bench/server/RaceBench.h"
#include "bench/support/RunBenchmarks.h"

namespace {

using namespace quendal::bench;

// Messages relayed a second: one racer sends mistakes in batches of 200; each reaches the five
// others. items_per_second counts delivered messages.
void BM_RelayThroughput(benchmark::State &state)
{
    ServerThread server;
    RacingRoom room({server.port()}, 0);
    measureRelay(state, room);
}
BENCHMARK(BM_RelayThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// One "advance" from the start of its sending until the last of the five others has it, with
// 1,000 clients connected (994 of them in lobbies of their own).
void BM_AdvanceFanOutLatency(benchmark::State &state)
{
    ServerThread server;
    RacingRoom room({server.port()}, int(state.range(0)) - 6);
    measureFanOut(state, room, 5);
}
BENCHMARK(BM_AdvanceFanOutLatency)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return quendal::bench::runBenchmarks(argc, argv);
}
