#pragma once
// The package check as one shared task: a caller arriving while a check runs waits for that run
// instead of starting another, and every waiting caller hears of its end, in the order they came.
#include <functional>
#include <memory>
#include <vector>

namespace quendal {

class PackageCheckRun {
public:
    using Done = std::function<void()>;

    // `check` runs one check and calls its argument once it has ended; `runningChanged` runs
    // after running() changed.
    PackageCheckRun(std::function<void(Done)> check, std::function<void()> runningChanged);

    // Starts a check, or joins the running one; `done` runs when it has ended.
    void join(Done done);
    bool running() const { return !m_waiters.empty(); }

private:
    void end();

    std::function<void(Done)> m_check;
    std::function<void()> m_runningChanged;
    std::vector<Done> m_waiters;
    // Tells a check that ends late whether this run is still there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace quendal
