/*
 * Calls back at an interval from a Qt timer and tells the seconds since the source was made. A
 * factory set beforehand decides what makeTickSource() returns; sources made earlier stay as they
 * are.
 */
#include "app/shell/TickSource.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

namespace quendal {

namespace {

class SystemTickSource final : public TickSource {
public:
    SystemTickSource()
    {
        m_elapsed.start();
        m_timer.setTimerType(Qt::PreciseTimer);
        // Capturing this is sound because the timer is a member and its connection ends with it.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_tick)
                m_tick();
        });
    }

    // Neither start() nor stop() resets this clock, so times taken across several runs can be
    // compared.
    double now() const override { return static_cast<double>(m_elapsed.nsecsElapsed()) / 1e9; }

    void start(double intervalSeconds, std::function<void()> tick) override
    {
        m_tick = std::move(tick);
        // Rounded to whole milliseconds and at least 1, since a QTimer at 0 fires on every pass of
        // the event loop: 1/60 s becomes 17, and 0.0002 s rounds to 0 and is raised to 1.
        m_timer.start(std::max(1, static_cast<int>(std::lround(intervalSeconds * 1000.0))));
    }

    void stop() override
    {
        m_timer.stop();
        m_tick = nullptr;
    }

    bool isTicking() const override { return m_timer.isActive(); }

private:
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    std::function<void()> m_tick;
};

TickSourceFactory &factory()
{
    static TickSourceFactory f;
    return f;
}

} // namespace

std::unique_ptr<TickSource> makeSystemTickSource()
{
    return std::make_unique<SystemTickSource>();
}

std::unique_ptr<TickSource> makeTickSource()
{
    if (factory())
        return factory()();
    return makeSystemTickSource();
}

void setTickSourceFactory(TickSourceFactory f)
{
    factory() = std::move(f);
}

} // namespace quendal
