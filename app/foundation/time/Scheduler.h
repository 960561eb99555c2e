#pragma once
// Delayed and repeating jobs on the user-interface thread. Everything with a delay or a
// timeout goes through a Scheduler, so tests replace it with VirtualTime and advance by hand.
#include <chrono>
#include <functional>
#include <memory>

#include <QObject>

namespace quendal {

namespace detail {
// What a handle needs from a scheduled job; each scheduler implements it.
class JobControl {
public:
    virtual ~JobControl() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};
} // namespace detail

// The handle of a scheduled job. Move-only; destroying it cancels the job, so an object that
// owns its handles never gets a call after it is gone. Outliving the scheduler is harmless.
class ScheduledJob {
public:
    ScheduledJob() = default;
    explicit ScheduledJob(std::weak_ptr<detail::JobControl> control) : m_control(std::move(control)) {}
    ScheduledJob(ScheduledJob &&other) noexcept = default;
    ScheduledJob &operator=(ScheduledJob &&other) noexcept;
    ScheduledJob(const ScheduledJob &) = delete;
    ScheduledJob &operator=(const ScheduledJob &) = delete;
    ~ScheduledJob() { cancel(); }

    // The job will not run again (a running job finishes its current call). Idempotent.
    void cancel();
    // Still waiting to run: a one-shot job that has neither run nor been cancelled, or a
    // repeating job that has not been cancelled.
    bool isActive() const;

private:
    std::weak_ptr<detail::JobControl> m_control;
};

class Scheduler {
public:
    using Job = std::function<void()>;
    using Duration = std::chrono::milliseconds;

    virtual ~Scheduler() = default;
    // Runs the job once, the given time from now (a negative delay counts as zero).
    [[nodiscard]] virtual ScheduledJob after(Duration delay, Job job) = 0;
    // Runs the job every interval from now on until cancelled (intervals below 1 ms count as 1 ms).
    [[nodiscard]] virtual ScheduledJob every(Duration interval, Job job) = 0;
};

// The real scheduler: one precise QTimer per job, firing on the thread this object lives on.
// Create and use it on the user-interface thread.
class TimerScheduler final : public QObject, public Scheduler {
    Q_OBJECT
public:
    explicit TimerScheduler(QObject *parent = nullptr);
    ~TimerScheduler() override;

    ScheduledJob after(Duration delay, Job job) override;
    ScheduledJob every(Duration interval, Job job) override;

private:
    ScheduledJob start(Duration interval, bool repeating, Job job);
};

} // namespace quendal
