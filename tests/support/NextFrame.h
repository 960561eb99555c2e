#pragma once
// Waits until a window has drawn once more: what bindings, positioners and polish changed before
// the call is then laid out and on screen. A test waits on the frame itself, never a guessed time.
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

namespace quendal::testing {

inline bool waitForFrame(QQuickWindow &window, int timeoutMs = 5000)
{
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.update();
    return swapped.wait(timeoutMs);
}

// Waits until an item has stopped moving on screen: two frames in a row draw it at the same
// place (a page or sheet that slides in has arrived).
inline bool waitUntilStill(QQuickWindow &window, const QQuickItem *item, int timeoutMs = 5000)
{
    QPointF last(-1e9, -1e9);
    for (int waited = 0; item && waited < timeoutMs; waited += 16) {
        if (!waitForFrame(window, timeoutMs))
            return false;
        const QPointF now = item->mapToScene(QPointF(0, 0));
        if (now == last)
            return true;
        last = now;
    }
    return false;
}

} // namespace quendal::testing
