#include "app/package/model/torch/ThreadChoice.h"

#include <algorithm>

namespace quendal {

ThreadChoice::ThreadChoice(int most, bool adapts, double fixedSamples)
    : m_most(std::max(most, 1)), m_adapts(adapts && m_most > 1),
      m_fixedSamples(fixedSamples > 0 ? fixedSamples : 0) // NaN too
{
}

ThreadChoice ThreadChoice::fixed(int threads) { return ThreadChoice(threads, false, 0); }

ThreadChoice ThreadChoice::between(int most, double fixedSamples) { return ThreadChoice(most, true, fixedSamples); }

std::optional<double> &ThreadChoice::estimate(int threads) { return threads == 1 ? m_one : m_many; }

int ThreadChoice::preferred() const { return m_one && m_many && *m_many < *m_one ? m_most : 1; }

int ThreadChoice::next() const
{
    if (!m_adapts)
        return m_most;
    // Each count is measured once before either is preferred.
    if (!m_many)
        return m_most;
    if (!m_one)
        return 1;
    const int count = preferred();
    const int other = count == 1 ? m_most : 1;
    return m_sinceOther + 1 >= kTryEvery ? other : count;
}

void ThreadChoice::record(int threads, double seconds, std::size_t samples)
{
    if (!m_adapts || !(seconds >= 0) || (threads != 1 && threads != m_most))
        return;
    const int count = preferred();
    const double work = double(samples) + m_fixedSamples;
    if (work <= 0)
        return;
    const double perSample = seconds / work;
    std::optional<double> &value = estimate(threads);
    // A try of the count not in use says how it runs now; what it said before is old news.
    value = value && threads == count ? (1 - kNewRunWeight) * *value + kNewRunWeight * perSample : perSample;
    m_sinceOther = threads == count ? m_sinceOther + 1 : 0;
}

} // namespace quendal
