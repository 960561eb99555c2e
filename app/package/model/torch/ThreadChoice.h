#pragma once
// The intra-op thread count of one model's runs, followed while it runs. More threads pay only
// while the processors are free: on a busy processor every step of a run waits for the slowest
// of its threads, and one thread is faster. The warm-up measures both counts at load; from then
// on every run is timed, the count with the lower time per second of audio is used, and the
// other one is tried again every few runs, so a machine that gets busy, or free again, is
// followed within a few takes. A run's time is compared per sample after adding the model's
// fixed work (silence it adds around a take, set-up per run) as samples: without it a short take
// would look dearer per second than a long one, and a count tried on a short take would lose.
#include <cstddef>
#include <optional>

namespace quendal {

class ThreadChoice {
public:
    // Runs between two tries of the count not in use. A losing try costs one slower take in
    // this many (about 2.3x on a busy processor for two threads).
    static constexpr int kTryEvery = 8;
    // Weight of a new run in the estimate of the count in use: one slow run (a page fault, a
    // preemption) does not turn the choice on its own. A try of the other count replaces its
    // estimate, which is as old as its last try.
    static constexpr double kNewRunWeight = 0.4;

    // Always `threads`, never changed (a count fixed for the process, or one thread).
    static ThreadChoice fixed(int threads);
    // Between one thread and `most`, by measurement (most <= 1: always one). `fixedSamples`: the
    // work every run does whatever the take's length, in samples of audio (TorchWarmUp measures it).
    static ThreadChoice between(int most, double fixedSamples = 0);

    // The count for the next run.
    int next() const;
    // A run on `threads` over `samples` took `seconds` of wall time.
    void record(int threads, double seconds, std::size_t samples);

    int most() const { return m_most; }
    bool adapts() const { return m_adapts; }

private:
    ThreadChoice(int most, bool adapts, double fixedSamples);
    std::optional<double> &estimate(int threads);
    // The count with the lower estimate; one thread until both are known, and on a tie.
    int preferred() const;

    int m_most = 1;
    bool m_adapts = false;
    double m_fixedSamples = 0;
    // Wall seconds per sample of a run on one thread and on `m_most`.
    std::optional<double> m_one;
    std::optional<double> m_many;
    // Runs since the count not preferred last ran.
    int m_sinceOther = 0;
};

} // namespace quendal
