#pragma once
// Runs the event loop until `done` holds (at most 30 s); whether it holds. The benchmarks'
// stores and windows deliver their results through it.
#include <QCoreApplication>
#include <QElapsedTimer>

namespace quendal::bench {

template <typename Done> bool waitFor(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

} // namespace quendal::bench
