#include "app/foundation/time/Scheduler.h"

#include <algorithm>

#include <QPointer>
#include <QTimer>

namespace quendal {

ScheduledJob &ScheduledJob::operator=(ScheduledJob &&other) noexcept
{
    if (this != &other) {
        cancel();
        m_control = std::move(other.m_control);
    }
    return *this;
}

void ScheduledJob::cancel()
{
    if (auto control = m_control.lock())
        control->cancel();
    m_control.reset();
}

bool ScheduledJob::isActive() const
{
    const auto control = m_control.lock();
    return control && control->isActive();
}

namespace {

// Owned by its timer's connection: it lives exactly as long as the timer does.
class TimerJob final : public detail::JobControl {
public:
    TimerJob(Scheduler::Job job, bool repeating) : m_job(std::move(job)), m_repeating(repeating) {}

    void cancel() override
    {
        m_active = false;
        if (m_timer) {
            m_timer->stop();
            // Later, because the job may be cancelling itself from inside its own call.
            m_timer->deleteLater();
        }
    }
    bool isActive() const override { return m_active; }

    void attach(QTimer *timer) { m_timer = timer; }

    void fire()
    {
        if (!m_active)
            return;
        if (!m_repeating)
            cancel();
        m_job();
    }

private:
    Scheduler::Job m_job;
    QPointer<QTimer> m_timer;
    bool m_repeating;
    bool m_active = true;
};

} // namespace

TimerScheduler::TimerScheduler(QObject *parent) : QObject(parent) {}

TimerScheduler::~TimerScheduler() = default;

ScheduledJob TimerScheduler::after(Duration delay, Job job)
{
    return start(std::max(delay, Duration::zero()), false, std::move(job));
}

ScheduledJob TimerScheduler::every(Duration interval, Job job)
{
    return start(std::max(interval, Duration(1)), true, std::move(job));
}

ScheduledJob TimerScheduler::start(Duration interval, bool repeating, Job job)
{
    auto control = std::make_shared<TimerJob>(std::move(job), repeating);
    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(interval);
    control->attach(timer);
    // The connection holds the job: deleting the timer (cancel or this scheduler's end) frees it.
    connect(timer, &QTimer::timeout, this, [control] {
        const auto keep = control;
        keep->fire();
    });
    timer->start();
    return ScheduledJob(control);
}

} // namespace quendal
